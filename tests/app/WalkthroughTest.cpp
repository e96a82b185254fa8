// The walkthrough bot: which levels it plays for a request and a store, how it judges a level,
// and the bot itself on the toy game (tests/fixtures/walkthrough, set up by the real horse
// mission manager) from a fresh install: it wins the toy level through the screens, taps and the
// stick alone, leading the horse to the farm's goal, and reports the level whose route cannot
// win, with a failing exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/LevelReport.h"
#include "app/Walkthrough.h"
#include "app/WalkthroughPlan.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/MemoryPreferences.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "physics/Rigidbody.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

// [SECTION] Plans

std::string written(const std::vector<PlannedLevel>& plan) {
  std::string out;
  for (const PlannedLevel& p : plan) {
    if (!out.empty()) out += ' ';
    out += std::string(WalkthroughRoute::modeName(p.mode)) + std::to_string(p.level);
  }
  return out;
}

struct PlanCase {
  const char* name;
  const char* request;
  std::vector<std::pair<const char*, int>> store;
  const char* plan;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
  *os << c.name;
}

class Plans : public testing::TestWithParam<PlanCase> {};

// The planner's own rule, on level counts of its own (horse 3, every other mode 2); the shipped
// levels are played in walkthrough.all.
const LevelCounts kCounts{3, 2, 2, 2, 2, 2};

TEST_P(Plans, PlayWhatOpensALevelFirst) {
  auto prefs = makeMemoryPreferences();
  for (const auto& [key, value] : GetParam().store)
    prefs->setInt(key, value);
  ASSERT_FALSE(WalkthroughPlan::check(GetParam().request, &kCounts));
  EXPECT_EQ(written(WalkthroughPlan::build(GetParam().request, *prefs, kCounts)), GetParam().plan);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Plans,
    testing::Values(
        PlanCase{"EverythingInUnlockOrder",
                 "",
                 {},
                 "horse1 horse2 horse3 camel1 camel2 tiger1 tiger2 goat1 goat2 dog1 dog2 bear1 "
                 "bear2"},
        PlanCase{"ALevelOfAnOpenMode", "horse:2", {}, "horse1 horse2"},
        PlanCase{
            "ALockedModeNeedsTheModeBefore", "camel:2", {}, "horse1 horse2 horse3 camel1 camel2"},
        PlanCase{"BearComesAfterDog", "bear:1", {}, "dog1 dog2 bear1"},
        PlanCase{"AnOpenLevelAlone", "horse:2", {{"HUnlockLevels", 3}}, "horse2"},
        PlanCase{"FromTheFirstLockedLevel",
                 "tiger:1",
                 {{"CamelUnlockMission", 1}, {"CUnlockLevels", 2}},
                 "camel2 tiger1"},
        PlanCase{"AnOpenModeAlone", "goat", {{"SheepUnlockMission", 1}}, "goat1 goat2"}),
    [](const testing::TestParamInfo<PlanCase>& p) { return p.param.name; });

TEST(WalkthroughRequest, NonsenseIsRefusedWithWhatIsWrong) {
  struct Bad {
    const char* request;
    const char* says;
  };
  for (const Bad& b : {Bad{"llama", "MODE one of horse, bear, goat, camel, tiger, dog"},
                       Bad{"horse:4", "horse has levels 1 to 3, not '4'"},
                       Bad{"bear:0", "bear has levels from 1 on, not '0'"},
                       Bad{"dog:", "dog has levels from 1 on, not ''"}, Bad{"camel:2x", "not '2x'"},
                       Bad{":3", "not ':3'"}}) {
    std::optional<std::string> why = WalkthroughPlan::check(b.request, &kCounts);
    ASSERT_TRUE(why) << b.request;
    EXPECT_NE(why->find(b.says), std::string::npos) << *why;
  }
  EXPECT_FALSE(WalkthroughPlan::check("tiger:2", &kCounts));
  // Before the game's data is found only the request's shape is checked.
  EXPECT_FALSE(WalkthroughPlan::check("horse:9"));
  EXPECT_TRUE(WalkthroughPlan::check("horse:0"));
}

TEST(WalkthroughRequest, TheFlagTakesAnOptionalPlan) {
  auto parse = [](std::vector<std::string> args) { return parseCommandLine(args); };
  ParseResult all = parse({"--walkthrough", "--headless"});
  EXPECT_TRUE(all.options.walkthrough && all.options.headless &&
              all.options.walkthroughPlan.empty());
  EXPECT_EQ(parse({"--walkthrough", "dog:2"}).options.walkthroughPlan, "dog:2");
  EXPECT_EQ(parse({"--walkthrough=horse"}).options.walkthroughPlan, "horse");
  ParseResult bad = parse({"--walkthrough", "horse:x"});
  ASSERT_TRUE(bad.error);
  EXPECT_NE(bad.error->find("horse has levels from 1 on, not 'x'"), std::string::npos);
}

// [SECTION] Judging a level

TEST(LevelReportTest, WonOnlyWhenCompletedWithAQuarterOfItsTimerLeftOnARunningClock) {
  using O = LevelReport::Outcome;
  struct Case {
    O outcome;
    std::vector<int> readings;  // the timer label, frame by frame
    const char* verdict;
    bool noClock = false;  // the player chose to play without a clock
  };
  for (const Case& c :
       {Case{O::Completed, {160, 100, 40}, "won"}, Case{O::Completed, {160, 39}, "too slow"},
        // Without a clock, by the player's choice, a completion is a win; nothing else is.
        Case{O::Completed, {}, "won", true}, Case{O::Failed, {}, "failed", true},
        Case{O::Stuck, {}, "stuck", true}, Case{O::Completed, {160, 159}, "won"},
        // A clock that never started: all its time left, and no win.
        Case{O::Completed, {160, 160, 160}, "timer off"},
        // A cut scene's standing clock, then a fresh time that never ran.
        Case{O::Completed, {90, 89, 160}, "timer off"}, Case{O::Completed, {}, "no timer"},
        Case{O::Completed, {0}, "timer off"}, Case{O::Completed, {1, 0}, "too slow"},
        Case{O::Failed, {160, 100}, "failed"}, Case{O::Stuck, {160, 100}, "stuck"},
        Case{O::Locked, {}, "locked"}}) {
    LevelReport r;
    r.outcome = c.outcome;
    r.noClock = c.noClock;
    for (int s : c.readings)
      r.noteTimer(s);
    EXPECT_STREQ(r.verdict(), c.verdict) << ::testing::PrintToString(c.readings);
    EXPECT_EQ(r.won(), std::string(c.verdict) == "won");
  }
}

TEST(LevelReportTest, TheLevelsTimeIsTheReadingWhenTheTimerWasLastSet) {
  struct Case {
    std::vector<int> readings;
    int total, left;
  };
  for (const Case& c : {Case{{0, 160, 159, 120}, 160, 120},           // written after its start
                        Case{{90, 90, 90, 160, 158, 130}, 160, 130},  // a cut scene's fresh time
                        Case{{45}, 45, 45}}) {
    LevelReport r;
    for (int s : c.readings)
      r.noteTimer(s);
    EXPECT_EQ(r.timerTotal, c.total);
    EXPECT_EQ(r.timerLeft, c.left);
  }
}

TEST(LevelReportTest, ReadsTheTimerLabelAndWritesOneLine) {
  struct Case {
    const char* label;
    std::optional<int> seconds;
  };
  for (const Case& c : {Case{"2:40", 160}, Case{"0:00", 0}, Case{"Time 1:05", 65},
                        Case{"<size=35>12:07</size>", 727}, Case{"5:6", {}}, Case{"2:405", {}},
                        Case{":30", {}}, Case{"", {}}, Case{"Take horse: towards 1:30", 90}}) {
    EXPECT_EQ(LevelReport::readTimer(c.label), c.seconds) << c.label;
  }
  LevelReport r;
  r.mode = kCamel;
  r.level = 3;
  r.outcome = LevelReport::Outcome::Stuck;
  r.gameSeconds = 95.04;
  r.timerTotal = 270;
  r.timerLeft = 31;
  r.detail = "step 4 (drive): not done after 90 s";
  EXPECT_EQ(
      r.line(),
      "camel 3  stuck      95.0 s  timer 0:31 of 4:30  (step 4 (drive): not done after 90 s)");
}

// [SECTION] The bot on the toy game

class WalkthroughRun : public testing::Test {
 protected:
  WalkthroughRun() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hh-walk-XXXXXX").string();
    saves = mkdtemp(pattern.data());
    options.gameData = HH_TEST_DATA_DIR "/walkthrough";
    Log::drain();
  }
  ~WalkthroughRun() override {
    app.reset();  // closes the saves before they go
    std::filesystem::remove_all(saves);
  }

  // Plays `request` from a fresh install on the fixed clock; returns the exit status.
  int play(const std::string& request) {
    app = std::make_unique<GameApp>(options, saves);
    app->boot();
    std::string why;
    auto plan = WalkthroughPlan::forGame(request, app->engine(), why);
    if (!plan) {
      out << why;
      return 64;
    }
    Walkthrough bot(*app, std::move(*plan), out);
    int status = bot.runOnFixedClock(1.0 / 60.0);
    reports = bot.reports();
    return status;
  }

  Options options;
  std::string saves;
  std::unique_ptr<GameApp> app;
  std::ostringstream out;
  std::vector<LevelReport> reports;
};

TEST_F(WalkthroughRun, WinsTheToyLevelFromAFreshInstallThroughTheScreens) {
  EXPECT_EQ(play("horse:1"), 0) << out.str();
  EXPECT_EQ(out.str(),
            "horse 1  won        12.4 s  timer 2:33 of 2:40\n"
            "walkthrough: 1 of 1 levels won\n");
  Preferences& prefs = app->engine().prefs();
  EXPECT_EQ(prefs.getInt("PP"), 1) << "the privacy panel was accepted";
  EXPECT_EQ(prefs.getInt("MHorse"), 1) << "the horse mode button was tapped";
  EXPECT_EQ(prefs.getInt("HLevel"), 2) << "level 1 was chosen, then next tapped";
  EXPECT_EQ(prefs.getInt("HUnlockLevels"), 2);
  EXPECT_EQ(prefs.getInt("Price"), 200) << "the farm's goal paid the delivery";
  EXPECT_EQ(app->engine().scenes().activeSceneName(), "Gameplay");
}

TEST_F(WalkthroughRun, WonLevelsThatCouldNotBeSavedAreNoSuccess) {
  // The store's file is a link the game never follows: every write waits in memory.
  std::filesystem::create_symlink(saves + "/elsewhere.sqlite", saves + "/prefs.sqlite");
  testing::internal::CaptureStderr();
  const int status = play("horse:1");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, Walkthrough::kUnsavedStatus) << out.str();
  const std::string last = out.str().substr(out.str().rfind("walkthrough:"));
  EXPECT_EQ(last.rfind("walkthrough: the progress is not saved: ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("walkthrough: 1 of 1 levels won\n"), std::string::npos) << out.str();
}

TEST_F(WalkthroughRun, ReportsTheLevelItCannotWinAndFails) {
  EXPECT_EQ(play("horse:2"), 1);
  ASSERT_EQ(reports.size(), 2u) << out.str();
  EXPECT_TRUE(reports[0].won());
  EXPECT_EQ(reports[1].level, 2);
  EXPECT_EQ(reports[1].outcome, LevelReport::Outcome::Stuck);
  EXPECT_EQ(reports[1].detail.rfind("step 1 (drive): not done after 20 s", 0), 0u)
      << reports[1].detail;
  EXPECT_EQ(out.str().substr(out.str().rfind("walkthrough:")), "walkthrough: 1 of 2 levels won\n");
}

TEST_F(WalkthroughRun, StopsAtTheFirstLevelItDoesNotComplete) {
  EXPECT_EQ(play("horse"), 1);
  ASSERT_EQ(reports.size(), 2u) << out.str();
  EXPECT_EQ(out.str().substr(out.str().rfind("walkthrough:")),
            "walkthrough: 1 of 3 levels won; stopped at horse 2\n");
}

// [SECTION] Drawing changes nothing the game does

// Folds where every body in play stands into `digest`, bit for bit.
void foldBodies(Engine& engine, std::vector<Ref<Rigidbody>>& bodies, std::uint64_t& seen,
                std::uint64_t& digest) {
  if (seen != engine.structureVersion()) {
    seen = engine.structureVersion();
    bodies.clear();
    engine.forEachObject([&](GameObject& o) {
      if (auto* b = o.getComponent<Rigidbody>()) bodies.emplace_back(b);
    });
  }
  for (const Ref<Rigidbody>& ref : bodies) {
    Rigidbody* b = ref.get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    Vec3 p = b->transform().position();
    for (float v : {p.x, p.y, p.z}) {
      std::uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      digest = (digest ^ bits) * 1099511628211ull;
    }
  }
}

// What the game itself did as the bot played `request`: the reports, the clock, the store,
// and where every body in play stood in every frame.
std::string playedState(const std::string& request, bool drawn) {
  std::string pattern = (std::filesystem::temp_directory_path() / "hh-draw-XXXXXX").string();
  std::string saves = mkdtemp(pattern.data());
  std::ostringstream out;
  {
    Options options;
    options.gameData = HH_GAME_DATA_DIR;
    GameApp app(options, saves);
    Engine& engine = app.engine();
    if (drawn) engine.setRenderHook([] {});
    app.boot();
    std::string why;
    auto plan = WalkthroughPlan::forGame(request, engine, why);
    if (!plan) return why;
    Walkthrough bot(app, std::move(*plan), out);
    std::vector<Ref<Rigidbody>> bodies;
    std::uint64_t seen = ~std::uint64_t{0}, digest = 1469598103934665603ull;
    while (bot.tick()) {
      engine.runFrame(1.0 / 60.0);
      foldBodies(engine, bodies, seen, digest);
    }
    out << "exit " << bot.exitStatus() << ", frame " << engine.time().frame << ", bodies " << digest
        << "\n";
    for (const auto& [key, value] : engine.prefs().dump()) {
      out << key << "=";
      std::visit([&](const auto& v) { out << v; }, value);
      out << "\n";
    }
  }
  std::filesystem::remove_all(saves);
  return out.str();
}

// Shipped levels with a truck (the dust, the guide line, the mini-map, the models' poses),
// played by the bot with every frame drawn (by nothing) and headless: the same game to the bit.
TEST(DrawOnlyWork, PlayingADrawnGameIsPlayingTheHeadlessOne) {
  std::string headless = playedState("horse:2", false);
  EXPECT_NE(headless.find("exit 0"), std::string::npos) << headless;
  EXPECT_EQ(playedState("horse:2", true), headless);
}

}  // namespace
}  // namespace hh
