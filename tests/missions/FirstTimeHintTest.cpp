// The reversing hint on the shipped Gameplay scene: shown on the first level with a hitch or
// parking bay, once per install, and never on a level without one; it goes once the player has
// reversed or the bay it is about is done.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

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

// From the moment it shows: nothing pressed it stays its six seconds; Brake held (the truck
// reverses) or Go held in bear 1 (the truck drives off, away from its bay), it goes before them.
TEST_F(FirstTimeHintTest, TheHintGoesOnceThePlayerReversesOrTheBayIsDone) {
  struct Case {
    const char* what;
    const char* modeKey;
    const char* levelKey;
    int level;
    const char* pedal;  // held from the moment the hint shows; null: nothing
    double goneWithin;  // seconds after it showed
  };
  const Case cases[] = {
      {"horse 2, nothing pressed", "MHorse", "HLevel", 2, nullptr, 6.2},
      {"horse 2, reversing", "MHorse", "HLevel", 2, "Canvas/HUD/Controls/Drive/Brake", 1.0},
      {"bear 1, Go held", "MLion", "LLevel", 1, "Canvas/HUD/Controls/Drive/Throttle", 5.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.prefs().setInt("ReverseHintSeen", 0);
    engine.prefs().setInt("MHorse", 0);
    engine.prefs().setInt(c.modeKey, 1);
    engine.prefs().setInt(c.levelKey, c.level);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    GameObject* hint = engine.findPath("Canvas/HUD/ReverseHint");
    int frames = 0;
    for (; frames < 600 && !hint->activeInHierarchy(); ++frames)
      test::runFrames(engine, 1, kFrame);
    ASSERT_TRUE(hint->activeInHierarchy());
    if (c.pedal) engine.findPath(c.pedal)->getComponent<Button>()->press();
    double shownFor = 0;
    while (hint->activeInHierarchy() && shownFor < 10) {
      test::runFrames(engine, 1, kFrame);
      shownFor += kFrame;
    }
    if (c.pedal) engine.findPath(c.pedal)->getComponent<Button>()->release();
    EXPECT_LE(shownFor, c.goneWithin);
    EXPECT_GE(shownFor, c.pedal ? 0.5 : 5.9) << "it was up long enough to read";
  }
}

}  // namespace
}  // namespace hh
