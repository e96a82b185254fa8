// The in-level controller's progression table, its pause and scene controls, the analytics
// gate and the percentage labels.

#include "FlowFixture.h"
#include "ads/AnalyticsGate.h"
#include "flow/GameplayController.h"
#include "flow/LevelOutcome.h"
#include "flow/PercentText.h"
#include "flow/ProgressKeys.h"
#include "flow/StoredProgressCheck.h"

namespace hh::test {
namespace {

constexpr const char* kGameplay = R"({ "objects": [
  { "name": "Flow", "components": [{ "type": "MoodManager",
      "_HorseMode": "Modes/Horse", "_LionMode": "Modes/Lion", "_SheepMode": "Modes/Sheep",
      "_CowMode": "Modes/Cow", "_DeerMode": "Modes/Deer", "_dogMode": "Modes/Dog",
      "_pausepannel": "Pause", "Pause_Obj": ["Hud", "Controls"] }] },
  { "name": "Modes", "children": [
      { "name": "Horse", "active": false }, { "name": "Lion", "active": false },
      { "name": "Sheep", "active": false }, { "name": "Cow", "active": false },
      { "name": "Deer", "active": false }, { "name": "Dog", "active": false } ] },
  { "name": "Pause", "active": false },
  { "name": "Hud" },
  { "name": "Controls", "active": false }
] })";

struct NextCase {
  const char* modeKey;
  const char* levelKey;
  int level;
  const char* scene;  // loaded afterwards; "" when nothing loads
  std::vector<std::pair<const char*, int>> keys;
  std::vector<std::string> events;
};

class MoodManagerFlowTest : public FlowTest {
 protected:
  GameplayController& gameplay() {
    load(kGameplay);
    return *engine.findPath("Flow")->getComponent<GameplayController>();
  }
};

// Next writes no unlock count (the win has, LevelOutcome): every count stays at the 0 set here.
TEST_F(MoodManagerFlowTest, NextFollowsTheProgressionTable) {
  const NextCase cases[] = {
      {"MHorse",
       "HLevel",
       5,
       "Gameplay",
       {{"HLevel", 6}, {"HUnlockLevels", 0}, {"CamelUnlockMission", 0}},
       {"Horse_Level5complete"}},
      {"MHorse",
       "HLevel",
       6,
       "LevelSelection",
       {{"HLevel", 6}, {"HUnlockLevels", 0}, {"CamelUnlockMission", 1}},
       {}},
      {"MLion",
       "LLevel",
       3,
       "Gameplay",
       {{"LLevel", 4}, {"LUnlockLevels", 0}},
       {"Lion_Level3complete"}},
      {"MLion", "LLevel", 5, "LevelSelection", {{"LLevel", 5}, {"LUnlockLevels", 0}}, {}},
      {"MSheep", "SLevel", 5, "LevelSelection", {{"SLevel", 5}, {"SUnlockLevels", 0}}, {}},
      {"MSheep", "SLevel", 7, "", {{"SLevel", 7}, {"SUnlockLevels", 0}}, {}},
      {"MCow",
       "CLevel",
       1,
       "Gameplay",
       {{"CLevel", 2}, {"CUnlockLevels", 0}},
       {"Camal_Level1complete"}},
      {"MCow",
       "CLevel",
       5,
       "LevelSelection",
       {{"TigerUnlockMission", 1}, {"CUnlockLevels", 0}},
       {}},
      {"MDeer",
       "DLevel",
       4,
       "Gameplay",
       {{"DLevel", 5}, {"DUnlockLevels", 0}},
       {"Deer_Level4complete"}},
      {"MDeer", "DLevel", 5, "LevelSelection", {{"SheepUnlockMission", 1}}, {}},
      {"MDog",
       "DogLevel",
       2,
       "Gameplay",
       {{"DogLevel", 3}, {"DogUnlockLevels", 0}},
       {"Dog_Level2complete"}},
      {"MDog", "DogLevel", 5, "LevelSelection", {{"DogLevel", 5}, {"BeerUnlockMission", 0}}, {}},
      // Level 0 (never played through the panels) still advances: 0 is below the last level.
      {"MDog",
       "DogLevel",
       0,
       "Gameplay",
       {{"DogLevel", 1}, {"DogUnlockLevels", 0}},
       {"Dog_Level0complete"}},
  };
  addAdManager(true);  // kept across the loads below
  for (const NextCase& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " level " + std::to_string(c.level));
    engine.scenes().loadNow(0);  // "Start": a scene of its own, so any load shows
    for (const auto& m : kModes)
      setInt(m.modeKey, 0);
    for (const auto& m : kModes)
      setInt(m.unlockKey, 0);
    for (const char* flag : {"CamelUnlockMission", "TigerUnlockMission", "SheepUnlockMission"}) {
      setInt(flag, 0);
    }
    setInt(c.modeKey, 1);
    setInt(c.levelKey, c.level);
    gameplay()._Next();
    frames(1);
    EXPECT_EQ(scene(), *c.scene ? c.scene : "Start");
    for (const auto& [key, value] : c.keys)
      EXPECT_EQ(getInt(key), value) << key;
    EXPECT_EQ(analytics.takeDelivered(), c.events);
  }
}

// Next leaves the unlock count as the win left it: a replayed level never raises it, and a
// count below the level played is not raised either (only the win of the newest level does).
TEST_F(MoodManagerFlowTest, NextLeavesTheUnlockCountAsTheWinLeftIt) {
  struct Case {
    const char* modeKey;
    const char* levelKey;
    const char* unlockKey;
    int level, unlocked;
  };
  const Case cases[] = {
      {"MHorse", "HLevel", "HUnlockLevels", 1, 5},  // a replay of level 1
      {"MHorse", "HLevel", "HUnlockLevels", 4, 6},
      {"MHorse", "HLevel", "HUnlockLevels", 3, 4},  // the newest level, after its win
      {"MDog", "DogLevel", "DogUnlockLevels", 2, 5},
      {"MCow", "CLevel", "CUnlockLevels", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " level " + std::to_string(c.level));
    engine.scenes().loadNow(0);
    for (const auto& m : kModes)
      setInt(m.modeKey, 0);
    setInt(c.modeKey, 1);
    setInt(c.levelKey, c.level);
    setInt(c.unlockKey, c.unlocked);
    gameplay()._Next();
    frames(1);
    EXPECT_EQ(scene(), "Gameplay");
    EXPECT_EQ(getInt(c.levelKey), c.level + 1);
    EXPECT_EQ(getInt(c.unlockKey), c.unlocked);
  }
}

TEST_F(MoodManagerFlowTest, CreationShowsTheFirstChosenModeOnly) {
  setInt("MCow", 1);
  setInt("MDog", 1);  // an edited store: the table order decides
  gameplay();
  EXPECT_TRUE(engine.findPath("Modes/Cow")->activeSelf());
  EXPECT_FALSE(engine.findPath("Modes/Dog")->activeSelf());
  EXPECT_FALSE(engine.findPath("Modes/Horse")->activeSelf());
}

TEST_F(MoodManagerFlowTest, PauseAndResumeShowEveryListedObject) {
  GameplayController& mood = gameplay();
  mood._pause();
  EXPECT_TRUE(engine.findPath("Pause")->activeSelf());
  EXPECT_FALSE(engine.findPath("Hud")->activeSelf());
  mood._resume();
  EXPECT_FALSE(engine.findPath("Pause")->activeSelf());
  EXPECT_TRUE(engine.findPath("Hud")->activeSelf());
  EXPECT_TRUE(engine.findPath("Controls")->activeSelf());  // hidden before the pause
}

// Fault mended: the pause panel left the time scale alone, so the level ran on behind it.
TEST_F(MoodManagerFlowTest, PauseStopsScaledTimeAndResumeBringsBackTheScaleInForce) {
  struct Case {
    float before;  // time scale in force when the pause control is pressed
    int pauses;    // a second press while paused keeps the scale saved by the first
  };
  const Case cases[] = {{1, 1}, {0.5f, 1}, {0, 1}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " x" << c.pauses);
    engine.scenes().loadNow(0);
    GameplayController& mood = gameplay();
    engine.setTimeScale(c.before);
    for (int i = 0; i < c.pauses; ++i)
      mood._pause();
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    double scaled = engine.time().time;
    runFor(2);
    EXPECT_DOUBLE_EQ(engine.time().time, scaled) << "nothing on scaled time moves while paused";
    mood._resume();
    EXPECT_FLOAT_EQ(engine.timeScale(), c.before);
  }
  // A resume without a pause before it leaves the time scale as it is.
  GameplayController& mood = gameplay();
  engine.setTimeScale(0.25f);
  mood._resume();
  EXPECT_FLOAT_EQ(engine.timeScale(), 0.25f);
}

TEST_F(MoodManagerFlowTest, LeavingAFrozenLevelRestoresTheTimeScale) {
  struct Case {
    void (GameplayController::*op)();
    const char* scene;
  };
  for (Case c : {Case{&GameplayController::_restart, "Gameplay"},
                 Case{&GameplayController::_home, "MainMenu"},
                 Case{&GameplayController::spinner, "SpinWheel"}}) {
    engine.scenes().loadNow(0);
    GameplayController& mood = gameplay();
    engine.setTimeScale(0);
    mood._pause();  // paused on top of the freeze: leaving still runs the next scene at 1
    (mood.*c.op)();
    frames(1);
    EXPECT_EQ(scene(), c.scene);
    if (c.op != &GameplayController::spinner) {
      EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    }
  }
}

// Fault mended: a second press landing in the frame of the first (a double tap, Enter and a tap)
// ran Next twice before the scene changed, so horse 5's Next skipped horse 6 and opened the
// camel mode. The first scene change asked for is the only one; Home logs its event once.
TEST_F(MoodManagerFlowTest, ASecondPressBeforeTheSceneChangesChangesNothing) {
  using Op = void (GameplayController::*)();
  struct Case {
    const char* name;
    int level;  // HLevel when the presses come
    std::vector<Op> presses;
    const char* scene;
    int levelAfter, camelFlag;
    std::vector<std::string> events;
  };
  const Op next = &GameplayController::_Next, restart = &GameplayController::_restart,
           home = &GameplayController::_home, homeEvent = &GameplayController::HomeSuccess;
  const Case cases[] = {
      {"Next twice", 5, {next, next}, "Gameplay", 6, 0, {"Horse_Level5complete"}},
      {"Next twice on the last level", 6, {next, next}, "LevelSelection", 6, 1, {}},
      {"Retry, then Next", 2, {restart, next}, "Gameplay", 2, 0, {}},
      {"Next, then Home", 2, {next, homeEvent, home}, "Gameplay", 3, 0, {"Horse_Level2complete"}},
      {"Home twice", 2, {homeEvent, home, homeEvent, home}, "MainMenu", 2, 0, {"Success_to_Home"}},
  };
  addAdManager(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scenes().loadNow(0);
    setInt("MHorse", 1);
    setInt("HLevel", c.level);
    setInt("CamelUnlockMission", 0);
    GameplayController& mood = gameplay();
    for (Op op : c.presses)
      (mood.*op)();
    frames(1);
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(getInt("HLevel"), c.levelAfter);
    EXPECT_EQ(getInt("CamelUnlockMission"), c.camelFlag);
    EXPECT_EQ(analytics.takeDelivered(), c.events);
  }
}

// Fault mended: the pause and the "Get ready" cover both hide the controls of play, and whichever
// went last showed them: a pause and resume under the cover let the truck drive while the clock
// waited, and the cover lifting during a pause showed the pedals over the pause panel.
TEST_F(MoodManagerFlowTest, ThePauseAndTheCoverKeepTheControlsHiddenUntilBothHaveGone) {
  enum Step { Pause, Resume, Uncover };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> shown;  // the controls after each step
  };
  const Case cases[] = {
      {"resumed under the cover", {Pause, Resume, Uncover}, {false, false, true}},
      {"uncovered while paused", {Pause, Uncover, Resume}, {false, false, true}},
      {"paused after the cover", {Uncover, Pause, Resume}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scenes().loadNow(0);
    // The controls are on screen when the cover comes, as in a level.
    std::string withCover = kGameplay;
    const std::string hidden = R"({ "name": "Controls", "active": false })";
    withCover.replace(withCover.find(hidden), hidden.size(), R"({ "name": "Controls" })");
    withCover.replace(withCover.rfind("] }"), 3, R"(, { "name": "Cover",
        "components": [{ "type": "Canvas_Off", "Pause_Canvas": "Controls" }] }] })");
    load(withCover);
    GameplayController& mood = *engine.findPath("Flow")->getComponent<GameplayController>();
    ASSERT_FALSE(engine.findPath("Controls")->activeSelf());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case Pause:
          mood._pause();
          break;
        case Resume:
          mood._resume();
          break;
        case Uncover:
          engine.findPath("Cover")->setActive(false);
          break;
      }
      EXPECT_EQ(engine.findPath("Controls")->activeSelf(), c.shown[i]) << "step " << i;
    }
    EXPECT_TRUE(engine.findPath("Hud")->activeSelf());
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
  }
}

// Fault mended: with the window in the background (its focus lost, the app sent away) the level
// played on, its clock running out and its traffic driving into a truck no one watched.
TEST_F(MoodManagerFlowTest, GoingToTheBackgroundPausesALevelStillInPlay) {
  struct Case {
    const char* name;
    bool decided;  // the level's outcome is earned already
    bool paused;
  };
  for (Case c : {Case{"in play", false, true}, Case{"won", true, false}}) {
    SCOPED_TRACE(c.name);
    engine.scenes().loadNow(0);
    GameplayController& mood = gameplay();
    auto& outcome = engine.findPath("Flow")->addComponent<LevelOutcome>();
    if (c.decided) outcome.earnCompletion();
    engine.setForeground(false);
    frames(1);
    engine.setForeground(true);
    frames(1);
    EXPECT_EQ(mood.paused(), c.paused);
    EXPECT_EQ(engine.findPath("Pause")->activeSelf(), c.paused);
    EXPECT_FLOAT_EQ(engine.timeScale(), c.paused ? 0 : 1);
  }
}

TEST_F(MoodManagerFlowTest, MissingPanelsAndRootsAreReportedNotFollowed) {
  setInt("MHorse", 1);
  load(R"({ "objects": [{ "name": "Flow", "components": [{ "type": "MoodManager",
             "Pause_Obj": [null] }] }] })");
  GameplayController& mood = *engine.findPath("Flow")->getComponent<GameplayController>();
  mood._pause();
  mood._resume();
  EXPECT_EQ(debugLines().size(), 5u);  // the root, the panel twice, the list entry twice
}

// --- the analytics gate ------------------------------------------------------

class GateFlowTest : public FlowTest {};

TEST_F(GateFlowTest, EventsPassOnlyWithTheSwitchOnAndTheDeviceOnline) {
  struct Case {
    bool manager, checkFirebase;
    NetworkReachability net;
    bool delivered;
  };
  const Case cases[] = {
      {true, true, NetworkReachability::LocalAreaNetwork, true},
      {true, true, NetworkReachability::CarrierData, true},
      {true, true, NetworkReachability::NotReachable, false},
      {true, false, NetworkReachability::LocalAreaNetwork, false},
      {false, true, NetworkReachability::LocalAreaNetwork, false},
  };
  for (const Case& c : cases) {
    engine.scenes().loadNow(0);
    if (c.manager) addAdManager(c.checkFirebase);
    frames(1);  // a destroyed manager of the previous case is gone
    engine.app().setReachability(c.net);
    debugLines();
    AnalyticsGate::logEvent("Success");
    EXPECT_EQ(analytics.takeDelivered().size(), c.delivered ? 1u : 0u);
    auto lines = debugLines();
    EXPECT_EQ(!c.manager,
              lines.size() == 1u && lines[0].find("no ad manager") != std::string::npos);
    if (c.manager) engine.destroy(*engine.find("AdsManager"));
    frames(1);
  }
}

TEST_F(GateFlowTest, ASecondManagerLeavesTheFirstInCharge) {
  AdmobAdsManager& first = addAdManager(true);
  engine.createObject("Again").addComponent<AdmobAdsManager>();
  frames(1);
  EXPECT_EQ(AdmobAdsManager::Instance(), &first);
  EXPECT_EQ(engine.find("Again"), nullptr);
}

// --- percentage labels --------------------------------------------------------

// Saves written by hand: each value no play makes reads as the nearest sound one, with a line.
TEST(StoredProgressCheck, OutOfRangeValuesReadAsTheNearestSoundOne) {
  struct Case {
    const char* key;
    int stored, read;
  };
  const Case cases[] = {
      {"HUnlockLevels", -3, 1}, {"DogUnlockLevels", -2147483647 - 1, 1},
      {"LUnlockLevels", 4, 4},  {"HLevel", 0, 1},
      {"HLevel", 9, 6},         {"CLevel", -1, 1},
      {"SLevel", 5, 5},         {"Total_Coins", -2147483647 - 1, 0},
      {"TotalCoins", -5, 0},    {"total_coin", 12, 12},
      {"Price", -200, 0},       {"WindowWidth", 100000, 7680},
      {"WindowHeight", -1, 0},
  };
  // The level counts the game read from its data (six horse levels, five of every other mode).
  const std::array<int, kModes.size()> kCounts{6, 5, 5, 5, 5, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    auto prefs = makeMemoryPreferences();
    prefs->setInt(c.key, c.stored);
    Log::drain();
    mendStoredProgress(*prefs, kCounts);
    EXPECT_EQ(prefs->getInt(c.key), c.read);
    EXPECT_EQ(Log::drain().size(), c.read == c.stored ? 0u : 1u);
  }
  // Keys never written stay unwritten: a fresh install is sound as it is.
  auto fresh = makeMemoryPreferences();
  mendStoredProgress(*fresh, kCounts);
  EXPECT_TRUE(fresh->dump().empty());
}

TEST(PercentFlowTest, LabelsRoundToWholePercentages) {
  struct Case {
    float value;
    const char* p0;
    const char* sized;
  };
  const Case cases[] = {
      {0, "0%", "<size=35>0%</size>"},          {0.57f, "57%", "<size=35>57%</size>"},
      {0.005f, "1%", "<size=35>1%</size>"},     {0.994f, "99%", "<size=35>99%</size>"},
      {0.996f, "100%", "<size=35>100%</size>"}, {1, "100%", "<size=35>100%</size>"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PercentText::p0(c.value), c.p0) << c.value;
    EXPECT_EQ(PercentText::sized(c.value), c.sized) << c.value;
  }
}

}  // namespace
}  // namespace hh::test
