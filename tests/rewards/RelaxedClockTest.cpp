// The relaxed setting on the shipped Gameplay scene (horse level 2, a 2:40 clock), through the
// real frame loop: half as much time again, or no clock at all; results won relaxed are kept
// apart from the others.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/LevelOutcome.h"
#include "flow/RelaxedClock.h"
#include "flow/TimeCounter.h"
#include "missions/TruckZones.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"
#include "ui/Text.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The test parameter is the relaxed setting itself, so each test body runs once per setting and
// branches on GetParam().
class RelaxedClockTest : public testing::TestWithParam<int> {
 protected:
  // The preferences are written before the scene loads, so whatever reads them while loading
  // already finds level 2 and the setting under test. Draining the log first drops lines left by
  // an earlier test.
  RelaxedClockTest() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    engine.prefs().setInt("MHorse", 1);
    engine.prefs().setInt("HLevel", 2);
    engine.prefs().setInt(RelaxedClock::kKey, GetParam());
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
  }
  void runFor(double seconds) {
    // The cast truncates, so a leftover part of a frame is not run.
    test::runFrames(engine, static_cast<int>(seconds / kFrame), kFrame);
  }
  TimeCounter& clock() { return *engine.findPath("Canvas/HUD/Timer")->getComponent<TimeCounter>(); }
  std::string shown() { return engine.findPath("Canvas/HUD/Timer")->getComponent<Text>()->text; }

  Engine engine;
  // Declared after engine because it is built on it. Both members exist before the constructor's
  // body runs, so the scene loads into an engine that already has its physics world.
  PhysicsWorld world{engine};
};

TEST_P(RelaxedClockTest, TheSettingLengthensOrTakesAwayTheClockAndKeepsItsStarsApart) {
  runFor(5.5);  // "Get ready", then the first second of the clock
  switch (GetParam()) {
    case RelaxedClock::kOff:
      EXPECT_EQ(clock().totalSeconds(), 160 - 1);
      break;
    case RelaxedClock::kMoreTime:
      // 160 s times 1.5 is 240 s; one second gone leaves 239, shown as 3:59.
      EXPECT_EQ(clock().totalSeconds(), 240 - 1) << "2:40 and half as much again";
      EXPECT_EQ(shown(), "3:59");
      break;
    case RelaxedClock::kNoClock:
      EXPECT_EQ(shown(), "No clock");
      // Longer than the level's own 160 s, so a clock that was only hidden would have run out by
      // now.
      runFor(200);
      EXPECT_FALSE(clock().timedOut()) << "it never runs out";
      EXPECT_FALSE(engine.findPath("Canvas/TimeUpPanel")->activeInHierarchy());
      EXPECT_EQ(shown(), "No clock");
      break;
  }
  LevelOutcome::instance.get()->earnCompletion();
  runFor(5);
  // The cast is unchecked: the scene's last truck has to be a TruckZones.
  static_cast<TruckZones*>(LevelTruck::last.get())->lvl_complete();
  runFor(0.5);
  // Both relaxed settings count alike. Comparing each check with this flag proves two things at
  // once: stars land under the right key, and the other key stays empty.
  bool relaxed = GetParam() != RelaxedClock::kOff;
  EXPECT_EQ(engine.prefs().getInt("HLevel2Stars") > 0, !relaxed);
  EXPECT_EQ(engine.prefs().getInt("HLevel2RelaxedStars") > 0, relaxed);
  std::string result = engine.findPath("Canvas/SuccessPanel/Score")->getComponent<Text>()->text;
  EXPECT_EQ(result.find("(relaxed)") != std::string::npos, relaxed) << result;
  std::string level = engine.findPath("Canvas/SuccessPanel/Result")->getComponent<Text>()->text;
  EXPECT_EQ(level.find("No clock"), std::string::npos) << level;
}

// The clock's last 10 seconds: red, with a tick each second; a clock with more left, or stopped,
// keeps its colour.
TEST_P(RelaxedClockTest, TheLastTenSecondsTurnTheClockRedAndTick) {
  if (GetParam() != RelaxedClock::kOff) GTEST_SKIP() << "the clock as the level sets it";
  runFor(5.5);
  GameObject& timer = *engine.findPath("Canvas/HUD/Timer");
  // Taken while the clock is still far from its last ten seconds, as the baseline for the later
  // comparisons.
  Color normal = timer.getComponent<Text>()->color;
  auto* sound = timer.getComponent<AudioSource>();
  clock().Minutes = 0;
  clock().Seconds = 12;
  // Long enough for the step from 12 to 11, but not for the one to 10.
  runFor(1.5);
  EXPECT_EQ(timer.getComponent<Text>()->color, normal) << "11 s left";
  EXPECT_EQ(sound->oneShotCount(), 0);
  runFor(1);
  EXPECT_NE(timer.getComponent<Text>()->color, normal) << "10 s left";
  runFor(4);
  // Counts both ends: with 6 s left, 10 - 6 + 1 = 5 ticks, for 10, 9, 8, 7 and 6.
  int ticks = 10 - clock().totalSeconds() + 1;
  EXPECT_NEAR(sound->oneShotCount(), ticks, 1) << "one tick a second, from 10 s left";
  LevelOutcome::instance.get()->earnCompletion();
  runFor(0.1);
  EXPECT_EQ(timer.getComponent<Text>()->color, normal) << "stopped by the win";
  // Now holds the real count instead of the estimate, so the check after three more seconds can be
  // exact.
  ticks = sound->oneShotCount();
  runFor(3);
  EXPECT_EQ(sound->oneShotCount(), ticks) << "no more ticks";
}

INSTANTIATE_TEST_SUITE_P(Settings, RelaxedClockTest,
                         testing::Values(RelaxedClock::kOff, RelaxedClock::kMoreTime,
                                         RelaxedClock::kNoClock));

}  // namespace
}  // namespace hh
