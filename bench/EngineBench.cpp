// The engine's own costs: one frame of a large scene, and loading a large scene file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"

namespace hh {
void registerGameTypes();

namespace {

// A behaviour that does a little of everything a game behaviour does each frame.
class Worker : public Behaviour {
 public:
  float speed = 1;
  int ticks = 0;
  void update() override { transform().translate({speed * engine().time().deltaTime, 0, 0}); }
  void tick() {
    ++ticks;
    invoke(&Worker::tick, 0.001);
  }
  Routine loop() {
    for (;;)
      co_await NextFrame{};
  }
  void start() override {
    tick();
    startRoutine(loop());
  }
  static void bind(TypeBuilder<Worker>& t) {
    t.field("speed", &Worker::speed);
    t.op("Tick", &Worker::tick);
  }
};

// A behaviour that only re-arms its delayed call: the scheduler's own cost.
class Ticker : public Behaviour {
 public:
  void tick() { invoke(&Ticker::tick, 0.001); }
  void start() override { tick(); }
  static void bind(TypeBuilder<Ticker>& t) { t.op("Tick", &Ticker::tick); }
};

void setUp() {
  registerGameTypes();
  if (!TypeRegistry::global().find("BenchWorker")) {
    TypeRegistry::global().add<Worker>("BenchWorker", "Behaviour");
    TypeRegistry::global().add<Ticker>("BenchTicker", "Behaviour");
  }
  Log::setEcho(false);
}

// 10,000 objects in 100 groups of 100; every tenth object carries a Worker.
std::string bigSceneText(int objects) {
  std::string s = "{\"objects\": [";
  for (int g = 0; g < objects / 100; ++g) {
    if (g) s += ",";
    s += "{\"name\": \"Group" + std::to_string(g) + "\", \"children\": [";
    for (int i = 0; i < 99; ++i) {
      if (i) s += ",";
      s += "{\"name\": \"O" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) +
           ", 0, 0], \"components\": [{\"type\": \"MeshRenderer\", \"color\": [1, 0.5, 0]}";
      if (i % 10 == 0) s += ", {\"type\": \"BenchWorker\", \"speed\": 2}";
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_FrameOf10kObjectsAnd1kBehaviours(benchmark::State& state) {
  setUp();
  Engine engine(makeMemoryPreferences());
  SceneLoader loader("");
  auto asset = loader.parseScene(bigSceneText(10'000), "big.json");
  GameObject& holder = engine.createHolder();
  SceneLoader::build(*asset, engine, holder);
  engine.releaseFromHolder(holder, nullptr);
  engine.runFrame(1.0 / 60);
  for (auto _ : state)
    engine.runFrame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.counters["calls"] = static_cast<double>(engine.scheduler().pendingCalls());
  state.counters["routines"] = static_cast<double>(engine.scheduler().runningRoutines());
}
BENCHMARK(BM_FrameOf10kObjectsAnd1kBehaviours)->Unit(benchmark::kMicrosecond);

// The cost of one frame per behaviour as their number grows, each on its own object; the
// "per_behaviour" figure should stay flat from 100 to 100,000. Worker moves in update, re-arms
// its delayed call each frame and runs a routine; Ticker only re-arms its delayed call. What
// still grows at 100,000 is memory: the objects no longer fit in the caches.
template <class B>
void BM_FrameCostPerBehaviour(benchmark::State& state) {
  setUp();
  Engine engine(makeMemoryPreferences());
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    engine.createObject("W" + std::to_string(i)).addComponent<B>();
  engine.runFrame(1.0 / 60);
  for (auto _ : state)
    engine.runFrame(1.0 / 60);
  state.counters["calls"] = static_cast<double>(engine.scheduler().pendingCalls());
  state.counters["per_behaviour"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCostPerBehaviour<Worker>)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCostPerBehaviour<Ticker>)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf10kObjectsFromFile(benchmark::State& state) {
  setUp();
  auto dir = std::filesystem::temp_directory_path() / "herdhaul-bench-scene";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Big.json") << bigSceneText(10'000);
  std::ofstream(dir / "build.json") << "{\"scenes\": [\"Big\"]}";
  Engine engine(makeMemoryPreferences());
  for (auto _ : state) {
    engine.scenes().setDataDir(dir.string());  // a fresh loader: the file is read and parsed
    engine.scenes().loadNow(0);
  }
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneOf10kObjectsFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hh
