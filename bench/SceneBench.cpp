// The cost of loading the shipped "Gameplay" scene (its prefabs and included level lists):
// reading and parsing the files, building the objects from the parsed scene, and the whole load
// the game does (build plus creation and activation steps). And the cost per object of loading
// generated scenes of 1k, 10k and 100k objects, each pointing at the one before it by path:
// flat (every object a root of the scene, the shape of a level with thousands of props) and
// nested (ten children per object, paths several names deep). The time per object stays flat
// when every name is found by an index rather than by a walk along its siblings.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"

namespace hh {
void registerGameTypes();

namespace {

void setUp() {
  registerGameTypes();
  Log::setEcho(false);
}

void BM_ParseGameplayScene(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    SceneLoader loader(HH_GAME_DATA_DIR);  // nothing cached: every file is read and parsed
    benchmark::DoNotOptimize(loader.scene("Gameplay"));
  }
}
BENCHMARK(BM_ParseGameplayScene)->Unit(benchmark::kMicrosecond);

void BM_BuildGameplayScene(benchmark::State& state) {
  setUp();
  Engine engine(makeMemoryPreferences());
  SceneLoader loader(HH_GAME_DATA_DIR);
  auto asset = loader.scene("Gameplay");
  for (auto _ : state) {
    GameObject& holder = engine.createHolder();
    SceneLoader::build(*asset, engine, holder);
    state.counters["objects"] = static_cast<double>(engine.objectCount() - 1);  // not the holder
    engine.destroyImmediate(holder);
  }
}
BENCHMARK(BM_BuildGameplayScene)->Unit(benchmark::kMicrosecond);

void BM_LoadGameplaySceneFromFiles(benchmark::State& state) {
  setUp();
  Engine engine(makeMemoryPreferences());
  for (auto _ : state) {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);  // a fresh loader: the files are read again
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
  }
  state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_LoadGameplaySceneFromFiles)->Unit(benchmark::kMicrosecond);

// `count` objects named O0, O1, ...; each but the first follows the one before it.
// Flat: all at the top. Nested: object i is child (i - 1) % 10 of object (i - 1) / 10.
std::string generatedScene(int count, bool nested) {
  std::vector<std::string> path(static_cast<std::size_t>(count));
  std::vector<std::vector<int>> children(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string name = "O" + std::to_string(i);
    int parent = nested && i > 0 ? (i - 1) / 10 : -1;
    path[static_cast<std::size_t>(i)] =
        parent < 0 ? name : path[static_cast<std::size_t>(parent)] + "/" + name;
    if (parent >= 0) children[static_cast<std::size_t>(parent)].push_back(i);
  }
  auto object = [&](auto& self, int i) -> std::string {
    std::string s = "{\"name\": \"O" + std::to_string(i) + "\"";
    if (i > 0) {
      s += ", \"components\": [{\"type\": \"FollowCamera\", \"target\": \"" +
           path[static_cast<std::size_t>(i - 1)] + "\"}]";
    }
    const auto& kids = children[static_cast<std::size_t>(i)];
    if (!kids.empty()) {
      s += ", \"children\": [";
      for (std::size_t k = 0; k < kids.size(); ++k)
        s += (k ? "," : "") + self(self, kids[k]);
      s += "]";
    }
    return s + "}";
  };
  std::string text = "{\"objects\": [";
  bool first = true;
  for (int i = 0; i < count; ++i) {
    if (nested && i > 0) continue;
    text += (first ? "" : ",") + object(object, i);
    first = false;
  }
  return text + "]}";
}

void BM_LoadGeneratedScene(benchmark::State& state) {
  setUp();
  int count = static_cast<int>(state.range(0));
  bool nested = state.range(1) != 0;
  std::string text = generatedScene(count, nested);
  Engine engine(makeMemoryPreferences());
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine.scenes().addFromText(text, nested ? "nested.json" : "flat.json");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    engine.clearScene();
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
  state.counters["us_per_object"] = seconds / static_cast<double>(state.iterations()) / count * 1e6;
  state.SetLabel(nested ? "nested" : "flat");
}
BENCHMARK(BM_LoadGeneratedScene)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace hh
