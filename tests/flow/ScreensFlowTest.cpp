// The level panels' locks (also with stored counts and level numbers outside the buttons), the
// mode screen's highlight and lock poll, and the "LeveNo" level controller.

#include "FlowFixture.h"
#include "flow/BearLevelPanel.h"
#include "flow/HorseLevelPanel.h"
#include "flow/MissionUnlock.h"
#include "flow/ModeSelection.h"
#include "flow/ProgressKeys.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Text.h"
#include "ui/Widget.h"
#include "world/GameManager.h"

namespace hh::test {
namespace {

// A panel of the given type with `n` level buttons Level1..Leveln written in the data.
std::string panelScene(const std::string& type, int n) {
  // Each button is written with text "1" and argument 1, so any other number a test finds on a
  // button, or in the stored level after a press, must have been put there by the panel.
  std::string buttons;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) buttons += ",";
    buttons += R"({ "name": "Level)" + std::to_string(i) + R"(", "components": [
                 { "type": "Widget", "size": [180, 140, 0] }, { "type": "Text", "text": "1" },
                 { "type": "Button", "onClick": [{ "target": "Panel", "call": ")" +
               type + R"(.OnLevelSelect", "arg": 1 }] }],
               "children": [{ "name": "Marker" }, { "name": "Lock" }] })";
  }
  // Loading starts inactive, so a test that later finds it active knows the panel switched it on.
  return R"({ "objects": [{ "name": "Panel", "components": [{ "type": ")" + type +
         R"(", "Levels": "Panel/Levels", "Loading": "Panel/Loading" }], "children": [
           { "name": "Levels", "components": [{ "type": "Widget", "size": [760, 480, 0] }],
             "children": [)" +
         buttons + R"(] },
           { "name": "Loading", "active": false } ] }] })";
}

// Stored counts are read while the panel sets itself up, so a test writes its keys first and then
// calls openLevels, which builds the panel and reads the result off the buttons.
class LevelPanelFlowTest : public FlowTest {
 protected:
  // Which levels are open (lock hidden, interactable, marker hidden) after the panel's set-up,
  // the data giving `written` buttons.
  std::vector<int> openLevels(const std::string& type, int written = 1) {
    // Tests call this several times, and the lookups below go by path; starting again from scene 0
    // keeps a panel of an earlier call from being found instead of the new one.
    engine.scenes().loadNow(0);
    load(panelScene(type, written));
    // One frame lets the panel finish its set-up before the buttons are read.
    frames(1);
    std::vector<int> open;
    // The bound comes from the panel and not from `written`, because the two differ: one written
    // button still gives a panel with a button for each level of its mode.
    int n = engine.findPath("Panel")->getComponent<LevelPanel>()->buttons();
    for (int i = 1; i <= n; ++i) {
      GameObject* b = engine.findPath("Panel/Levels/Level" + std::to_string(i));
      // Child 0 is the marker and child 1 the lock, in the order panelScene writes them; changing
      // that order there breaks this check.
      bool locked = b->child(1)->activeSelf();
      EXPECT_EQ(b->getComponent<Button>()->interactable, !locked);
      EXPECT_FALSE(b->child(0)->activeSelf());
      if (!locked) open.push_back(i);
    }
    return open;
  }
  // The list of levels expected to be open: upTo(3) is {1, 2, 3}, and a count of 0 or less gives
  // an empty list.
  static std::vector<int> upTo(int n) {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i)
      out.push_back(i);
    return out;
  }
};

// The data writes one button; the panel has one per level of its mode, each its own.
TEST_F(LevelPanelFlowTest, OneButtonPerLevelOfTheModeEachWithItsNumber) {
  for (ModeIndex m : {kHorse, kDog}) {
    const char* type = m == kHorse ? "LevelSelection" : "levelselectiondog";
    SCOPED_TRACE(type);
    const int levels = levelCount(engine, kModes[m]);
    // With a single level, the one written button would already be enough and the test would show
    // nothing about added buttons.
    ASSERT_GT(levels, 1);
    // All levels are unlocked so that each button can be clicked in the loop below; a locked one
    // is not interactable.
    setInt(kModes[m].unlockKey, levels);
    // This has to stop the test on failure, since the loop below indexes the row's children up to
    // `levels`.
    ASSERT_EQ(openLevels(type), upTo(levels));
    GameObject& row = *engine.findPath("Panel/Levels");
    EXPECT_EQ(row.childCount(), static_cast<std::size_t>(levels));
    for (int i = 1; i <= levels; ++i) {
      GameObject& b = *row.child(static_cast<std::size_t>(i - 1));
      EXPECT_EQ(b.getComponent<Text>()->text, std::to_string(i));
      // The click runs the button's own binding, so the stored level shows that the argument was
      // renumbered along with the text: button 3 must store 3, though the data said 1.
      ASSERT_TRUE(b.getComponent<Button>()->click());
      EXPECT_EQ(getInt(kModes[m].levelKey), i) << "button " << i;
    }
    // Three to a row, the rows centred, as far apart as the first row's buttons.
    EXPECT_EQ(row.child(0)->getComponent<Widget>()->offset.x, -240);
    // Child 3 is the fourth button, the first of the second row, so it shares its x with child 0
    // and differs in y.
    EXPECT_EQ(row.child(3)->getComponent<Widget>()->offset.x, -240);
    EXPECT_EQ(row.child(3)->getComponent<Widget>()->offset.y -
                  row.child(0)->getComponent<Widget>()->offset.y,
              170);
  }
  // Buttons the data writes beyond the mode's levels are switched off.
  const int bears = levelCount(engine, kModes[kBear]);
  // The stored count covers the two surplus buttons as well, so a low unlock count cannot be what
  // keeps them off.
  setInt("LUnlockLevels", bears + 2);
  EXPECT_EQ(openLevels("LevelSelection1", bears + 2), upTo(bears));
  EXPECT_FALSE(engine.findPath("Panel/Levels/Level" + std::to_string(bears + 1))->activeSelf());
}

TEST_F(LevelPanelFlowTest, UnlockCountsOpenTheirLevelsAndNeverIndexPastTheButtons) {
  const int bears = levelCount(engine, kModes[kBear]);
  const int horses = levelCount(engine, kModes[kHorse]);
  struct Case {
    const char* type;
    const char* key;
    int stored;
    std::vector<int> open;
    // Shows whether set-up rewrites the stored count: a bear count of 0 is raised to 1 and saved,
    // while counts out of range stay as they were.
    int storedAfter;
    bool reported;
  };
  // The two modes differ below zero: a count of -2 leaves every bear level locked, while -1 still
  // opens horse level 1. Counts above the number of levels open all of them and are reported, and
  // a count equal to it is accepted without a report.
  const Case cases[] = {
      {"LevelSelection1", "LUnlockLevels", 0, {1}, 1, false},
      {"LevelSelection1", "LUnlockLevels", 3, {1, 2, 3}, 3, false},
      {"LevelSelection1", "LUnlockLevels", bears + 4, upTo(bears), bears + 4, true},
      {"LevelSelection1", "LUnlockLevels", -2, {}, -2, true},
      {"LevelSelection", "HUnlockLevels", horses, upTo(horses), horses, false},
      {"LevelSelection", "HUnlockLevels", 40, upTo(horses), 40, true},
      {"LevelSelection", "HUnlockLevels", -1, {1}, -1, true},  // horse always opens level 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " count " + std::to_string(c.stored));
    setInt(c.key, c.stored);
    // Reading the lines also clears them, so the check at the end of the loop sees just what this
    // case's panel logged.
    debugLines();
    EXPECT_EQ(openLevels(c.type), c.open);
    EXPECT_EQ(getInt(c.key), c.storedAfter);
    EXPECT_EQ(!debugLines().empty(), c.reported);
  }
}

TEST_F(LevelPanelFlowTest, PressesOnLockedOrMissingLevelsAreIgnored) {
  setInt("CUnlockLevels", 2);
  openLevels("LevelSelection3");
  auto& panel = *engine.findPath("Panel")->getComponent<LevelPanel>();
  debugLines();
  // With two levels unlocked, 3 has a button but is locked, and the other four numbers have no
  // button at all, which is where the four logged lines come from.
  for (int no : {3, 0, -1, levelCount(engine, kModes[kCamel]) + 1, 99}) {
    // Called directly, because a number without a button cannot be reached by a click.
    panel.OnLevelSelect(no);
    EXPECT_EQ(panel.lastno(), 0) << no;
  }
  EXPECT_EQ(debugLines().size(), 4u);  // every level without a button; locked ones silently
  EXPECT_FALSE(engine.findPath("Panel/Loading")->activeSelf());
  EXPECT_EQ(getInt("CLevel"), 0);
  // The same panel then accepts an open level, which shows that the earlier presses were refused
  // for their numbers and not because the panel was dead.
  panel.OnLevelSelect(2);
  EXPECT_EQ(getInt("CLevel"), 2);
  EXPECT_TRUE(engine.findPath("Panel/Loading")->activeSelf());
  EXPECT_EQ(debugLines(), (std::vector<std::string>{"level No2", "levels"}));
}

// Fault mended: back used to load "Gameplay" 4 seconds later, with no level chosen.
TEST_F(LevelPanelFlowTest, BackShowsLoadingForTwoSecondsThenReturnsToTheModeChoice) {
  for (const char* type : {"LevelSelection", "LevelSelection4"}) {
    SCOPED_TRACE(type);
    openLevels(type);
    GameObject& panel = *engine.findPath("Panel");
    panel.getComponent<LevelPanel>()->OnBack();
    // Stops at 1.9 s and then at 2.1 s, to bracket the two-second wait from both sides.
    runFor(1.9);
    EXPECT_TRUE(engine.findPath("Panel/Loading")->activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    runFor(0.2);
    EXPECT_FALSE(engine.findPath("Panel/Loading")->activeSelf());
    EXPECT_FALSE(panel.activeSelf()) << "the panel closes over the mode screen";
    // Goes on to about 7 s after the press, long enough for any later scene load to show itself.
    runFor(5);
    EXPECT_EQ(scene(), "Start");
    for (const ModeKeys& m : kModes)
      EXPECT_EQ(getInt(m.levelKey), 0) << m.levelKey;
  }
}

// Fault mended: on a fresh install quick play opened "Gameplay" at level 0, an empty level.
TEST_F(LevelPanelFlowTest, QuickPlayOpensTheLastChosenLevelOrElseTheFirst) {
  struct Case {
    int unlocked, stored, played;
  };
  // A stored level is played if it lies from 1 up to the unlocked count, so {3, 3} plays 3 but {3,
  // 4} falls back to 1. With nothing unlocked, level 1 is still played.
  const Case cases[] = {{0, 0, 1}, {3, 2, 2}, {3, 3, 3}, {3, 4, 1}, {2, -7, 1}, {6, 99, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", stored " + std::to_string(c.stored));
    setInt("HUnlockLevels", c.unlocked);
    setInt("HLevel", c.stored);
    openLevels("LevelSelection", 6);
    engine.findPath("Panel")->getComponent<LevelPanel>()->wait();
    runFor(1);
    EXPECT_EQ(scene(), "Gameplay");
    // The level played is also written back, so an unusable stored value such as 99 is replaced by
    // 1.
    EXPECT_EQ(getInt("HLevel"), c.played);
  }
}

// --- the mode screen ------------------------------------------------------------

constexpr const char* kModeScreen = R"({ "objects": [
  { "name": "Screen", "components": [
      { "type": "ModeSelection", "M1": "Screen/M1", "M2": "Screen/M2", "M3": "Screen/M3",
        "M4": "Screen/M4", "M5": "Screen/M5", "M6": "Screen/M6" },
      { "type": "MissionUnlock", "camellock": "Screen/M2/Lock", "tigerlock": "Screen/M3/Lock",
        "sheeplock": "Screen/M4/Lock", "doglock": "Screen/M5/Lock", "beerlock": "Screen/M6/Lock" }],
    "children": [
      { "name": "M1", "components": [{ "type": "ScaleTween", "enabled": false }] },
      { "name": "M2", "components": [{ "type": "ScaleTween", "enabled": false }], "children": [{ "name": "Lock" }] },
      { "name": "M3", "components": [{ "type": "ScaleTween", "enabled": false }], "children": [{ "name": "Lock" }] },
      { "name": "M4", "components": [{ "type": "ScaleTween", "enabled": false }], "children": [{ "name": "Lock" }] },
      { "name": "M5", "components": [{ "type": "ScaleTween", "enabled": false }], "children": [{ "name": "Lock" }] },
      { "name": "M6", "components": [{ "type": "ScaleTween", "enabled": true }], "children": [{ "name": "Lock" }] } ] }
] })";

class ModeScreenFlowTest : public FlowTest {
 protected:
  // The buttons whose tween is on, as "M1".."M6".
  std::vector<std::string> highlighted() {
    std::vector<std::string> on;
    // The tween's type is looked up by its registered name, as its header is not included here.
    const TypeInfo& tween = *TypeRegistry::global().find("ScaleTween");
    for (int i = 1; i <= 6; ++i) {
      std::string name = "M" + std::to_string(i);
      if (engine.findPath("Screen/" + name)->getComponent(tween)->enabled()) on.push_back(name);
    }
    return on;
  }
  ModeSelection& screen() { return *engine.findPath("Screen")->getComponent<ModeSelection>(); }
};

// M6 is the one button whose tween the scene data switches on, so the cases that expect another
// button also show that M6 is switched off.
TEST_F(ModeScreenFlowTest, CreationHighlightsTheFirstChosenModeInScreenOrder) {
  struct Case {
    std::vector<const char*> chosen;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{}, {"M6"}},  // nothing chosen: the scene's own highlight stays
      {{"MHorse", "MCow"}, {"M1"}},
      {{"MLion", "MDog"}, {"M5"}},
      {{"MLion"}, {"M6"}},
      {{"MSheep", "MDeer"}, {"M3"}},
  };
  for (const Case& c : cases) {
    engine.scenes().loadNow(0);
    // Stored choices outlast a scene, so the keys of the previous case are cleared before this
    // one's are set.
    for (const auto& m : kModes)
      setInt(m.modeKey, 0);
    for (const char* k : c.chosen)
      setInt(k, 1);
    // The keys must be in place before the load, because the highlight is chosen during creation;
    // no frame runs before the check.
    load(kModeScreen);
    EXPECT_EQ(highlighted(), c.expected);
  }
}

TEST_F(ModeScreenFlowTest, ModeButtonsWriteTheKeysAndTheUnlockPollTakesTheHighlightBack) {
  load(kModeScreen);
  frames(1);
  screen()._cowmood();
  EXPECT_EQ(highlighted(), (std::vector<std::string>{"M2"}));
  // The comparison yields 1 for "MCow" and 0 for the rest, so choosing a mode must also clear the
  // others.
  for (const auto& m : kModes)
    EXPECT_EQ(getInt(m.modeKey), std::string(m.modeKey) == "MCow");
  setInt("CamelUnlockMission", 1);
  setInt("SheepUnlockMission", 1);
  setInt("TigerUnlockMission", 2);  // only exactly 1 opens a mode
  screen()._horsemood();
  // Read before a frame has run, so this is still the button's own highlight; the poll takes it
  // over in the next frame.
  EXPECT_EQ(highlighted(), (std::vector<std::string>{"M1"}));
  frames(1);
  // Camel (M2) and sheep (M4) are both unlocked, yet a single highlight remains, on the later of
  // the two.
  EXPECT_EQ(highlighted(), (std::vector<std::string>{"M4"}));
  EXPECT_FALSE(engine.findPath("Screen/M2/Lock")->activeSelf());
  EXPECT_TRUE(engine.findPath("Screen/M3/Lock")->activeSelf());
  EXPECT_FALSE(engine.findPath("Screen/M4/Lock")->activeSelf());
  setInt("CamelUnlockMission", 0);
  frames(2);
  EXPECT_FALSE(engine.findPath("Screen/M2/Lock")->activeSelf());  // never shown again
}

// --- the "LeveNo" level controller ------------------------------------------------

std::string gameManagerScene() {
  std::string levels;
  for (int i = 1; i <= 7; ++i) {
    if (i > 1) levels += ",";
    // Level i has its start at x = 10 * i, so the player's x tells which level was used: 20 means
    // Level2.
    levels += R"({ "name": "Level)" + std::to_string(i) + R"(", "active": false, "children": [
                   { "name": "Start", "position": [)" +
              std::to_string(i * 10) + R"(, 0, 5] }] })";
  }
  return R"({ "objects": [
    { "name": "Env", "active": false },
    { "name": "Levels", "children": [)" +
         levels + R"(] },
    { "name": "Player" },
    { "name": "Timer", "components": [{ "type": "TimeCounter" }] },
    { "name": "Cam", "components": [{ "type": "FollowCamera" }] },
    { "name": "Animals", "components": [{ "type": "LevelAnimals",
        "_Animals": ["Herd/A0", "Herd/A1", "Herd/A2"] }] },
    { "name": "Herd", "children": [
        { "name": "A0" },
        { "name": "A1", "components": [{ "type": "Human_Controller1", "enabled": false }] },
        { "name": "A2", "children": [{ "name": "Body" }] } ] },
    { "name": "Flow", "components": [{ "type": "GameManager", "_levels": "Levels",
        "_player": "Player", "_maincam": "Cam", "_env": "Env", "_time": "Timer",
        "_pausepannel": "Pause" }] },
    { "name": "Pause", "active": false }
  ] })";
}

class GameManagerFlowTest : public FlowTest {
 protected:
  // Reads a component's field by name as JSON, for types whose headers are not included here. Each
  // lookup is dereferenced at once, so the path, type and field must all exist.
  nlohmann::json field(const char* path, const char* type, const char* name) {
    Component* c = engine.findPath(path)->getComponent(*TypeRegistry::global().find(type));
    return c->type().field(name)->get(*c);
  }
};

TEST_F(GameManagerFlowTest, LevelNumberChoosesLevelObjectStartAndTime) {
  struct Case {
    int leveNo;
    const char* active;  // "" when no level object applies
    float x;             // player's x afterwards
    double minutes;
    int totalcount;
  };
  const Case cases[] = {{2, "Levels/Level2", 20, 4, 2},
                        {7, "Levels/Level7", 70, 5, 2},
                        {3, "Levels/Level3", 30, 5, 2},
                        {0, "", 0, 0, 5},    // fresh install: nothing writes "LeveNo"
                        {12, "", 0, 0, 5}};  // no level object; time and count left alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leveNo);
    engine.scenes().loadNow(0);
    // This is a static that outlives the scene; 5 differs from the 2 a valid level sets, so
    // finding 5 afterwards means it was left alone.
    GameManager::totalcount = 5;
    setInt("LeveNo", c.leveNo);
    debugLines();
    load(gameManagerScene());
    for (int i = 1; i <= 7; ++i) {
      std::string path = "Levels/Level" + std::to_string(i);
      // With an empty `active` no path matches, so all seven levels must be inactive.
      EXPECT_EQ(engine.findPath(path)->activeSelf(), path == c.active) << path;
    }
    EXPECT_FLOAT_EQ(engine.findPath("Player")->transform().position().x, c.x);
    EXPECT_EQ(field("Timer", "TimeCounter", "Minutes").get<double>(), c.minutes);
    EXPECT_TRUE(field("Timer", "TimeCounter", "running").get<bool>());
    EXPECT_EQ(GameManager::totalcount, c.totalcount);
    auto lines = debugLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::to_string(c.leveNo));
    // The level number is logged in each case, and a second line follows when no level object
    // matches.
    EXPECT_EQ(lines.size(), *c.active ? 1u : 2u);
    EXPECT_EQ(engine.findPath("Env")->activeSelf(), false);
    // The scene data has nine root objects, and the copy makes ten.
    EXPECT_EQ(engine.roots().size(), 10u);  // the environment's copy joined the scene
  }
}

TEST_F(GameManagerFlowTest, FollowsTheLedAnimalFromFourSecondsOn) {
  setInt("LeveNo", 1);
  load(gameManagerScene());
  // An index into the _Animals list counted from 0, so 1 stands for Herd/A1.
  GameManager::percount = 1;
  runFor(3.9);
  EXPECT_TRUE(field("Cam", "FollowCamera", "target").is_null());
  runFor(0.2);
  EXPECT_EQ(field("Cam", "FollowCamera", "target"), "Herd/A1");
  // The controller is written disabled, so following the animal must also have switched it on.
  EXPECT_TRUE(engine.findPath("Herd/A1")->components().back()->enabled());
  GameManager::percount = 4;  // past the end of the list: reported, nothing followed
  debugLines();
  frames(1);
  EXPECT_EQ(field("Cam", "FollowCamera", "target"), "Herd/A1");
  EXPECT_FALSE(debugLines().empty());
  // The static would otherwise carry its value into the tests that run after this one.
  GameManager::percount = 0;
}

TEST_F(GameManagerFlowTest, PauseFreezesAndHomeRunsTheMenuAtTimeScaleOne) {
  load(gameManagerScene());
  auto& gm = *engine.findPath("Flow")->getComponent<GameManager>();
  gm._pause();
  EXPECT_FLOAT_EQ(engine.timeScale(), 0);
  EXPECT_TRUE(engine.findPath("Pause")->activeSelf());
  gm._home();
  // A frame still runs at time scale 0, and the scene change is complete after it.
  frames(1);
  EXPECT_EQ(scene(), "MainMenu");
  // The time scale belongs to the engine and not to the scene, so a 0 left over from the pause
  // would freeze the menu too.
  EXPECT_FLOAT_EQ(engine.timeScale(), 1);
}

}  // namespace
}  // namespace hh::test
