// The level's one outcome: the steps of a failure in order, once-only decisions, and the unguarded
// fallback of scenes without an outcome.

#include "FlowFixture.h"
#include "audio/AudioListener.h"
#include "flow/LevelOutcome.h"

namespace hh::test {
namespace {

constexpr const char* kLevel = R"({ "objects": [
  { "name": "Flow", "components": [{ "type": "LevelOutcome" }] },
  { "name": "Camera", "components": [{ "type": "AudioListener" }] },
  { "name": "All Audio Sources" },
  { "name": "FailPanel", "active": false },
  { "name": "TimeUp", "active": false },
  { "name": "Complete", "active": false }
] })";

class LevelOutcomeTest : public FlowTest {
 protected:
  LevelOutcomeTest() { addAdManager(true); }
  GameObject& at(const char* path) { return *engine.findPath(path); }
  bool listening() { return at("Camera").getComponent<AudioListener>()->enabled(); }
};

struct FailCase {
  const char* name;
  FailSteps steps;
  bool soundsOn;
  bool listenerOn;
};

TEST_F(LevelOutcomeTest, AFailureRunsItsStepsAndStopsTheGame) {
  const FailCase cases[] = {
      {"crash", {.muteListener = true}, true, false},
      {"time-up", {.silenceLevelSounds = true}, false, true},
      {"traffic", {}, true, true},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.clearScene();
    load(kLevel);
    engine.setTimeScale(1);
    EXPECT_TRUE(LevelOutcome::failLevel(engine, &at("FailPanel"), c.steps));
    EXPECT_TRUE(at("FailPanel").activeSelf());
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_EQ(at("All Audio Sources").activeSelf(), c.soundsOn);
    EXPECT_EQ(listening(), c.listenerOn);
    EXPECT_EQ(LevelOutcome::instance.get()->state(), LevelOutcome::State::Failed);
  }
}

TEST_F(LevelOutcomeTest, TheFirstOutcomeOfALevelIsTheOnlyOne) {
  load(kLevel);
  ASSERT_TRUE(LevelOutcome::failLevel(engine, &at("TimeUp"), {.silenceLevelSounds = true}));
  EXPECT_FALSE(LevelOutcome::failLevel(engine, &at("FailPanel"), {.muteListener = true}));
  EXPECT_FALSE(LevelOutcome::completeLevel(engine, &at("Complete"), "Success"));
  EXPECT_FALSE(at("FailPanel").activeSelf());
  EXPECT_FALSE(at("Complete").activeSelf());
  EXPECT_TRUE(listening());
  frames(2);
  EXPECT_TRUE(analytics.takeDelivered().empty());
}

TEST_F(LevelOutcomeTest, ACompletionShowsItsPanelAndLogsItsEventOnce) {
  load(kLevel);
  EXPECT_TRUE(LevelOutcome::completeLevel(engine, &at("Complete"), "Success"));
  EXPECT_FALSE(LevelOutcome::completeLevel(engine, &at("Complete"), "Success"));
  EXPECT_FALSE(LevelOutcome::failLevel(engine, &at("FailPanel"), {}));
  EXPECT_TRUE(at("Complete").activeSelf());
  EXPECT_FALSE(at("FailPanel").activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  frames(2);
  EXPECT_EQ(analytics.takeDelivered(), std::vector<std::string>{"Success"});
}

TEST_F(LevelOutcomeTest, AnEarnedCompletionCannotTurnIntoAFailure) {
  load(kLevel);
  LevelOutcome::earnCompletion(engine);  // a finished zone; its screen follows in 5 s
  EXPECT_FALSE(LevelOutcome::failLevel(engine, &at("TimeUp"), {.silenceLevelSounds = true}));
  EXPECT_FALSE(at("TimeUp").activeSelf());
  EXPECT_TRUE(at("All Audio Sources").activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_TRUE(LevelOutcome::completeLevel(engine, &at("Complete")));
  EXPECT_TRUE(at("Complete").activeSelf());
}

TEST_F(LevelOutcomeTest, ANewLevelDecidesAfresh) {
  load(kLevel);
  LevelOutcome::failLevel(engine, &at("FailPanel"), {});
  engine.clearScene();
  load(kLevel);
  EXPECT_TRUE(LevelOutcome::completeLevel(engine, &at("Complete")));
}

TEST_F(LevelOutcomeTest, WithoutAnOutcomeInTheSceneEveryCallRunsItsSteps) {
  load(R"({ "objects": [ { "name": "FailPanel", "active": false } ] })");
  EXPECT_TRUE(LevelOutcome::failLevel(engine, &at("FailPanel"), {}));
  EXPECT_TRUE(LevelOutcome::failLevel(engine, &at("FailPanel"), {}));
  EXPECT_TRUE(at("FailPanel").activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.0f);
}

}  // namespace
}  // namespace hh::test
