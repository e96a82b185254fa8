// Immediate and background scene loads, and objects kept across loads.

#include <gmock/gmock.h>

#include "EngineFixture.h"

namespace hh::test {
namespace {

class SceneLoadTest : public EngineTest {
 protected:
  SceneLoadTest() {
    engine.scenes().setDataDir(HH_TEST_DATA_DIR "/engine");
    engine.scenes().loadNow(0);
    drainJournal();
  }
};

TEST_F(SceneLoadTest, ImmediateLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsKeptObjects) {
  GameObject& keeper = engine.createObject("Keeper");
  engine.keepAcrossLoads(keeper);
  ObjectRef root(engine.findPath("Root"));
  engine.scenes().loadScene("Second");
  EXPECT_TRUE(root) << "the old scene lives until the end of the frame";
  frames(1);
  EXPECT_FALSE(root);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
  EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
  EXPECT_NE(engine.findPath("Other"), nullptr);
  EXPECT_EQ(engine.findPath("Keeper"), &keeper);
  auto roots = engine.roots();
  EXPECT_EQ(roots.back(), &keeper) << "kept objects come after the scene's roots";
}

// Time left over from the old scene's frames must not give the new scene an early physics
// step: a scene plays the same whatever moment it was loaded at. At 60 frames a second against
// 50 steps, the frame after the load holds 1/60 s of fresh time, short of a step.
TEST_F(SceneLoadTest, ALoadedSceneStartsItsPhysicsStepsAfresh) {
  GameObject& keeper = engine.createObject("Keeper");
  engine.keepAcrossLoads(keeper);
  addProbe(keeper, "kept");
  frames(1);  // 1/60 s waits towards the next step
  drainJournal(true);
  engine.scenes().loadScene("Second");
  frames(1);  // one step (2/60 s), a third of a step left over, then the load
  EXPECT_EQ(std::ranges::count(drainJournal(true), "kept:fixed"), 1);
  frames(1);
  EXPECT_EQ(std::ranges::count(drainJournal(true), "kept:fixed"), 0)
      << "the new scene's first frame took a step from the old scene's time";
  frames(2);
  EXPECT_EQ(std::ranges::count(drainJournal(true), "kept:fixed"), 2);
}

TEST_F(SceneLoadTest, UnknownSceneIsAnErrorLineAndChangesNothing) {
  Log::drain();
  engine.scenes().loadScene("Nowhere");
  engine.scenes().loadScene(7);
  EXPECT_EQ(engine.scenes().loadSceneAsync("Nowhere"), nullptr);
  frames(1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "First");
  auto lines = Log::drain();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.error; }), 3);
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  engine.scenes().loadSeconds = 0.5;
  auto op = engine.scenes().loadSceneAsync("Second");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0);
  frames(15);  // a quarter second
  EXPECT_NEAR(op->progress(), 0.45, 0.01);
  frames(120);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().activeSceneName(), "First");

  op->allowSceneActivation = true;
  frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
  EXPECT_EQ(engine.findPath("Root"), nullptr);
}

TEST_F(SceneLoadTest, AllowedBackgroundLoadWaitsForItsPreparationTime) {
  engine.scenes().loadSeconds = 1.0;
  auto op = engine.scenes().loadSceneAsync(1);
  frames(59);
  EXPECT_EQ(engine.scenes().activeSceneName(), "First");
  frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
  EXPECT_TRUE(op->isDone());
}

}  // namespace
}  // namespace hh::test
