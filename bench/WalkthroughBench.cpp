// The walkthrough bot playing every level from a fresh install on the fixed clock, as
// `herdhaul --headless --walkthrough` does. Run on one core for the figures that matter:
//   taskset -c 0 build/bin/hh_bench --benchmark_filter=Walkthrough
// - BM_Walkthrough: wall time against the game time played ("game_s": every frame, screens
//   and ads included; "level_s": the levels' own seconds) as times faster than real time.
// - BM_WalkthroughLevelFrames: the cost of one frame in each level (the median of its frames
//   from its start to the next level's, so the frame that loads the scene does not count), the
//   busiest level's named in the label, and the mean over every level's frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "FreshInstall.h"
#include "app/GameApp.h"
#include "app/Walkthrough.h"
#include "app/WalkthroughPlan.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

// The wall time of every frame while a level was the one being played.
struct LevelFrames {
  std::vector<double> seconds;
  double median() {
    if (seconds.empty()) return 0;
    auto mid = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), mid, seconds.end());
    return *mid;
  }
};

// Plays the whole walkthrough; `perLevel` gets the frames spent while each planned level was
// the one being played. False when a level was not won.
bool playAll(GameApp& app, std::vector<LevelFrames>* perLevel, double& levelSeconds) {
  std::ostringstream quiet;
  Walkthrough bot(app, WalkthroughPlan::build("", app.engine().prefs(), levelCounts(app.engine())),
                  quiet);
  Engine& engine = app.engine();
  while (bot.tick()) {
    auto start = Clock::now();
    engine.runFrame(kFrame);
    if (!perLevel) continue;
    std::chrono::duration<double> took = Clock::now() - start;
    std::size_t level = bot.reports().size();
    if (engine.scenes().activeSceneName() != "Gameplay" || level >= perLevel->size()) continue;
    (*perLevel)[level].seconds.push_back(took.count());
  }
  levelSeconds = 0;
  for (const LevelReport& r : bot.reports())
    levelSeconds += r.gameSeconds;
  return bot.exitStatus() == 0;
}

void BM_Walkthrough(benchmark::State& state) {
  Log::setEcho(false);
  double wall = 0, game = 0, levels = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    FreshInstall install;
    double levelSeconds = 0;
    if (!playAll(install.app(), nullptr, levelSeconds)) {
      state.SkipWithError("a level was not won");
      return;
    }
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    game += install.app().engine().time().unscaledTime;
    levels += levelSeconds;
  }
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
  state.counters["level_s"] = levels / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = game / wall;
  state.counters["levels_x_real_time"] = levels / wall;
}
BENCHMARK(BM_Walkthrough)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WalkthroughLevelFrames(benchmark::State& state) {
  Log::setEcho(false);
  std::vector<LevelFrames> perLevel;
  std::vector<PlannedLevel> plan;
  for (auto _ : state) {
    FreshInstall install;
    Engine& engine = install.app().engine();
    plan = WalkthroughPlan::build("", engine.prefs(), levelCounts(engine));
    perLevel.resize(plan.size());
    double levelSeconds = 0;
    if (!playAll(install.app(), &perLevel, levelSeconds)) {
      state.SkipWithError("a level was not won");
      return;
    }
  }
  std::size_t busiest = 0;
  std::vector<double> medians;
  double all = 0;
  std::size_t frames = 0;
  for (std::size_t i = 0; i < perLevel.size(); ++i) {
    medians.push_back(perLevel[i].median());
    if (medians[i] > medians[busiest]) busiest = i;
    all = std::accumulate(perLevel[i].seconds.begin(), perLevel[i].seconds.end(), all);
    frames += perLevel[i].seconds.size();
  }
  state.counters["busiest_frame_us"] = medians[busiest] * 1e6;
  state.counters["mean_frame_us"] = frames ? all / static_cast<double>(frames) * 1e6 : 0;
  state.SetLabel(std::string("busiest: ") + WalkthroughRoute::modeName(plan[busiest].mode) + " " +
                 std::to_string(plan[busiest].level));
}
BENCHMARK(BM_WalkthroughLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hh
