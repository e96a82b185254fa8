// The reversing hint on the shipped Gameplay scene: shown on the first level with a hitch or
// parking bay, once per install, and never on a level without one.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class FirstTimeHintTest : public testing::Test {
 protected:
  FirstTimeHintTest() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    engine.prefs().setInt("MHorse", 1);
  }
  // Plays horse level `level` for `seconds`; true when the hint showed meanwhile.
  bool play(int level, double seconds) {
    engine.prefs().setInt("HLevel", level);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    bool seen = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      test::runFrames(engine, 1, kFrame);
      seen = seen || engine.findPath("Canvas/HUD/ReverseHint")->activeInHierarchy();
    }
    return seen;
  }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_F(FirstTimeHintTest, TheReversingHintShowsOnceOnTheFirstLevelWithABay) {
  EXPECT_FALSE(play(1, 8)) << "horse level 1 is led on foot";
  EXPECT_EQ(engine.prefs().getInt("ReverseHintSeen"), 0);
  EXPECT_TRUE(play(2, 12)) << "the hitch level";
  EXPECT_EQ(engine.prefs().getInt("ReverseHintSeen"), 1);
  EXPECT_FALSE(engine.findPath("Canvas/HUD/ReverseHint")->activeInHierarchy())
      << "gone after its seconds";
  EXPECT_FALSE(play(2, 8)) << "once per install";
}

}  // namespace
}  // namespace hh
