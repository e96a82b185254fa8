// The level's one outcome: the steps of a failure in order, once-only decisions, and the unguarded
// fallback of scenes without an outcome.

#include "FlowFixture.h"
#include "audio/AudioListener.h"
#include "flow/GameplayController.h"
#include "flow/LevelOutcome.h"

namespace hh::test {
namespace {

constexpr const char* kLevel = R"({ "objects": [
  { "name": "Flow", "components": [{ "type": "LevelOutcome" }, { "type": "MoodManager" }] },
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

// A traffic crash decides the level when it happens; its panel follows 2 s later.
TEST_F(LevelOutcomeTest, AnEarnedFailureCannotTurnIntoACompletion) {
  setInt("MHorse", 1);
  setInt("HLevel", 6);
  load(kLevel);
  EXPECT_TRUE(LevelOutcome::earnFailure(engine));
  EXPECT_FALSE(LevelOutcome::earnCompletion(engine));
  EXPECT_FALSE(LevelOutcome::completeLevel(engine, &at("Complete"), "Success"));
  EXPECT_FALSE(at("Complete").activeSelf());
  EXPECT_EQ(getInt("CamelUnlockMission"), 0);
  EXPECT_TRUE(LevelOutcome::failLevel(engine, &at("FailPanel"), {}));
  EXPECT_TRUE(at("FailPanel").activeSelf());
  EXPECT_FALSE(LevelOutcome::failLevel(engine, &at("TimeUp"), {}));
}

// The win is written when it is earned: the next level opens when the level played is the newest
// one, the next mode after a mode's last level; a replay writes nothing.
TEST_F(LevelOutcomeTest, AWinOpensWhatItEarnsAtOnce) {
  struct Case {
    const char *modeKey, *levelKey, *unlockKey;
    int level, unlocked, unlockedAfter;
    const char* flag;  // written 1 by the win, or nullptr
  };
  const Case cases[] = {
      {"MCow", "CLevel", "CUnlockLevels", 2, 2, 3, nullptr},
      {"MCow", "CLevel", "CUnlockLevels", 2, 4, 4, nullptr},  // a replay
      {"MCow", "CLevel", "CUnlockLevels", 5, 5, 5, "TigerUnlockMission"},
      {"MHorse", "HLevel", "HUnlockLevels", 6, 6, 6, "CamelUnlockMission"},
      {"MDog", "DogLevel", "DogUnlockLevels", 4, 4, 5, nullptr},
      {"MSheep", "SLevel", "SUnlockLevels", 7, 5, 5, nullptr},  // an edited store
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " " + std::to_string(c.level));
    engine.clearScene();
    for (const char* k : {"MHorse", "MLion", "MSheep", "MCow", "MDeer", "MDog"})
      setInt(k, 0);
    for (const char* f : {"CamelUnlockMission", "TigerUnlockMission", "SheepUnlockMission"})
      setInt(f, 0);
    setInt(c.modeKey, 1);
    setInt(c.levelKey, c.level);
    setInt(c.unlockKey, c.unlocked);
    load(kLevel);
    EXPECT_TRUE(LevelOutcome::earnCompletion(engine));
    EXPECT_TRUE(LevelOutcome::earnCompletion(engine));  // a zone that stays full: once only
    EXPECT_EQ(getInt(c.unlockKey), c.unlockedAfter);
    if (c.flag) {
      EXPECT_EQ(getInt(c.flag), 1) << c.flag;
    }
  }
}

// A delivery logs "Success" as it completes the level; the success panel's next does not log it
// again, while a level whose completion logs nothing (a parking bay) gets it from next, once.
TEST_F(LevelOutcomeTest, SuccessIsLoggedOncePerLevel) {
  load(kLevel);
  GameplayController& flow = *at("Flow").getComponent<GameplayController>();
  EXPECT_TRUE(LevelOutcome::completeLevel(engine, &at("Complete"), "Success"));
  flow.Success();
  flow.Success();
  frames(2);
  EXPECT_EQ(analytics.takeDelivered(), std::vector<std::string>{"Success"});
  engine.clearScene();
  load(kLevel);
  EXPECT_TRUE(LevelOutcome::completeLevel(engine, &at("Complete")));
  GameplayController& next = *at("Flow").getComponent<GameplayController>();
  next.Success();
  next.Success();
  frames(2);
  EXPECT_EQ(analytics.takeDelivered(), std::vector<std::string>{"Success"});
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
