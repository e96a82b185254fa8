// The cost of loading the shipped "Gameplay" scene (its prefabs and included level lists):
// reading and parsing the files, building the objects from the parsed scene, and the whole load
// the game does (build plus creation and activation steps).

#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace hh
