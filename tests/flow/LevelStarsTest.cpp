// Stars and best times of won levels: earned on the shipped Gameplay scene through the real frame
// loop, saved under their own keys, kept through a restart of the level and shown on the level
// buttons and the mode screen.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/LevelOutcome.h"
#include "flow/LevelStars.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "missions/TruckZones.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(LevelStarsRule, StarsComeFromTheClockLeftAndNoRescue) {
  struct Case {
    int left, clock;
    bool rescued;
    int stars;
  };
  const Case cases[] = {
      {100, 160, false, 3}, {80, 160, false, 3}, {79, 160, false, 2},
      {100, 160, true, 2},  {40, 160, false, 2}, {39, 160, false, 1},
      {0, 160, false, 1},   {0, 0, false, 3},    {0, 0, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelStars::starsFor(c.left, c.clock, c.rescued), c.stars)
        << c.left << " of " << c.clock << (c.rescued ? " rescued" : "");
  }
}

class LevelStarsTest : public testing::Test {
 protected:
  LevelStarsTest() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    engine.prefs().setInt("MHorse", 1);
    engine.prefs().setInt("HLevel", 2);
    engine.prefs().setInt("HUnlockLevels", 2);
  }
  void play() {
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    runFor(0.1);
  }
  void runFor(double seconds) {
    test::runFrames(engine, static_cast<int>(seconds / kFrame), kFrame);
  }
  GameObject& at(const std::string& path) { return *engine.findPath(path); }
  TimeCounter& clock() { return *at("Canvas/HUD/Timer").getComponent<TimeCounter>(); }
  // As a finished zone wins: the completion is earned, its panel shows 5 s later.
  void win() {
    LevelOutcome::instance.get()->earnCompletion();
    runFor(5);
    static_cast<TruckZones*>(LevelTruck::last.get())->lvl_complete();
    runFor(0.5);
  }
  int wonShown() {
    int n = 0;
    for (int i = 1; i <= 3; ++i)
      n += at("Canvas/SuccessPanel/Stars/Star" + std::to_string(i) + "/Won").activeInHierarchy();
    return n;
  }
  int prefInt(const char* key) { return engine.prefs().getInt(key); }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_F(LevelStarsTest, AWonLevelSavesItsStarsAndBestTimeAndAWorseRunKeepsThem) {
  play();
  runFor(20);
  int start = 0;
  ASSERT_TRUE(clock().running());
  start = clock().totalSeconds();
  win();
  int taken = prefInt("HLevel2Best");
  EXPECT_EQ(prefInt("HLevel2Stars"), 3);
  EXPECT_GE(taken, 15);
  EXPECT_LE(taken, 22);
  EXPECT_EQ(wonShown(), 3);
  EXPECT_TRUE(at("Canvas/SuccessPanel").activeInHierarchy());
  std::string result = at("Canvas/SuccessPanel/Score").getComponent<Text>()->text;
  EXPECT_EQ(result.rfind("3 stars   Time ", 0), 0u) << result;
  EXPECT_GT(start, 0);

  // Retry on the success panel: the level starts again at once.
  ASSERT_TRUE(at("Canvas/SuccessPanel/Retry").getComponent<Button>()->click());
  runFor(0.1);
  EXPECT_FALSE(at("Canvas/SuccessPanel").activeInHierarchy());
  EXPECT_EQ(prefInt("HLevel"), 2) << "the same level";
  // A slow second win: fewer stars and a longer time, the best ones stay.
  runFor(0.5);
  TimeCounter& c = clock();
  c.Seconds = 5;
  c.Minutes = 0;
  runFor(1.2);
  win();
  EXPECT_EQ(wonShown(), 1);
  EXPECT_EQ(prefInt("HLevel2Stars"), 3);
  EXPECT_EQ(prefInt("HLevel2Best"), taken);
  result = at("Canvas/SuccessPanel/Score").getComponent<Text>()->text;
  EXPECT_NE(result.find("Best " + TimeCounter::format(taken)), std::string::npos) << result;

  // The level screen shows them: on the level's button, and the total on the mode screen.
  engine.scenes().loadNow(engine.scenes().indexOf("LevelSelection"));
  runFor(0.5);
  EXPECT_EQ(at("Canvas/ModeScreen/StarTotal").getComponent<Text>()->text, "Stars 3/93");
  at("Canvas/HorsePanel").setActive(true);
  runFor(0.1);
  EXPECT_EQ(at("Canvas/HorsePanel/Levels/Level2/Stars").getComponent<Text>()->text, "3/3 stars");
  EXPECT_EQ(at("Canvas/HorsePanel/Levels/Level1/Stars").getComponent<Text>()->text, "");
  EXPECT_EQ(prefInt("HLevel"), 2) << "the game's keys are its own";
}

TEST_F(LevelStarsTest, AFailedLevelSavesNothing) {
  play();
  runFor(5);
  clock().StopTimer();
  runFor(2);
  ASSERT_TRUE(at("Canvas/TimeUpPanel").activeInHierarchy());
  EXPECT_EQ(prefInt("HLevel2Stars"), 0);
  EXPECT_EQ(prefInt("HLevel2Best"), 0);
}

}  // namespace
}  // namespace hh
