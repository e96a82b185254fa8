// One frame of a busy level's characters and world: 20 traffic cars on looping paths with their
// sensing volumes and wheels, 10 led animals walking and turning, their delivery goals, a trailer
// loading point, a dog point, the guiding arrow, and a parked truck on one car's road. The same
// world 10 and 100 times as crowded (cars and animals, on ground grown to hold them) shows the
// cost per item staying flat: "us_per_item" is the frame's time over the cars and animals.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "kits/WaypointMover.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
void registerGameTypes();

namespace {

std::string vec(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// A car on a 40 m square loop whose corner is at (x, z); its volume senses 5 m ahead.
std::string car(int i, float x, float z) {
  std::string n = "Car" + std::to_string(i);
  std::string s;
  for (int p = 0; p < 4; ++p) {
    float px = x + (p == 1 || p == 2 ? 40.0f : 0.0f);
    float pz = z + (p >= 2 ? 40.0f : 0.0f);
    s += "{\"name\": \"" + n + "P" + std::to_string(p) + "\", \"position\": " + vec(px, 0.5f, pz) +
         "},";
  }
  std::string wheels;
  for (int w = 0; w < 4; ++w)
    wheels += ",{\"name\": \"Wheel" + std::to_string(w) +
              "\", \"components\": [{\"type\": \"WheelSpinner\"}]}";
  return s + "{\"name\": \"" + n + "\", \"position\": " + vec(x, 0.5f, z) +
         ", \"components\": [{\"type\": \"Rigidbody\", \"isKinematic\": true}, "
         "{\"type\": \"WaypointMover\", \"speed\": 8, \"waypoints\": [\"" +
         n + "P1\", \"" + n + "P2\", \"" + n + "P3\", \"" + n + "P0\"]}], \"children\": [" +
         "{\"name\": \"Shell\", \"tag\": \"traffic\", \"components\": [{\"type\": \"BoxCollider\", "
         "\"size\": [2, 1, 4]}]}," +
         "{\"name\": \"Sensor\", \"components\": [{\"type\": \"BoxCollider\", \"isTrigger\": true, "
         "\"size\": [2, 1, 4], \"center\": [0, 0, 5]}, {\"type\": \"trafficcontrold\", \"_tires\": "
         "[\"" +
         n + "/Wheel0\", \"" + n + "/Wheel1\", \"" + n + "/Wheel2\", \"" + n + "/Wheel3\"]}]}" +
         wheels + "]},";
}

// A led animal walking a circle, and its goal out of reach.
// The animal's row `dz` metres further back.
std::string animal(int i, float x, float dz) {
  std::string n = "Animal" + std::to_string(i);
  return "{\"name\": \"" + n + "\", \"position\": " + vec(x, 0.5f, dz - 100) +
         ", \"components\": [{\"type\": \"Rigidbody\", \"freezeRotation\": true}, "
         "{\"type\": \"Animation\"}, {\"type\": \"AudioSource\"}, {\"type\": "
         "\"Human_Controller1\", "
         "\"moveSpeed\": 4, \"turnSpeed\": 60, \"walk\": \"hooves\"}], \"children\": [{\"name\": "
         "\"Body\", \"tag\": \"animal\", \"components\": [{\"type\": \"BoxCollider\", \"size\": "
         "[1, "
         "1, 2]}]}]}," +
         "{\"name\": \"Goal" + std::to_string(i) + "\", \"position\": " + vec(x, 1, dz - 160) +
         ", \"components\": [{\"type\": \"BoxCollider\", \"isTrigger\": true, \"size\": [4, 4, "
         "4]}, "
         "{\"type\": \"detectanimal\", \"_levelComplete\": \"Complete\", \"P1\": \"Gauge\", "
         "\"P2\": "
         "\"Fill\"}], \"children\": [{\"name\": \"Done\", \"active\": false}]},";
}

std::string levelText(int scale) {
  int cars = 20 * scale, animals = 10 * scale;
  int columns = 8;
  while (columns * columns < cars * 2)
    columns *= 2;
  float ground = 600.0f + 50.0f * static_cast<float>(columns);
  std::string s = "{\"objects\": [";
  s += "{\"name\": \"Flow\", \"components\": [{\"type\": \"LevelOutcome\"}]},";
  s += "{\"name\": \"Ground\", \"position\": [0, -0.5, 0], \"components\": [{\"type\": "
       "\"BoxCollider\", \"size\": " +
       vec(2 * ground, 1, 2 * ground) + "}]},";
  // The truck stands on the first leg of Car4's loop.
  s += "{\"name\": \"Truck\", \"tag\": \"Player\", \"position\": [20, 0.8, 0], \"components\": "
       "[{\"type\": \"Rigidbody\", \"isKinematic\": true}, {\"type\": \"BoxCollider\", \"size\": "
       "[2, 1.5, 5]}], \"children\": [{\"name\": \"Arrow\", \"position\": [0, 3, 0], "
       "\"components\": [{\"type\": \"ArrowTarget\", \"_target\": \"Goal0\"}]}]},";
  for (int i = 0; i < cars; ++i)
    s += car(i, -200.0f + 50.0f * static_cast<float>(i % columns),
             50.0f * static_cast<float>(i / columns));
  for (int i = 0; i < animals; ++i)
    s += animal(i, -150.0f + 30.0f * static_cast<float>(i % 10),
                -40.0f * static_cast<float>(i / 10));
  s += "{\"name\": \"Trailer\", \"position\": [0, 1, -250], \"components\": [{\"type\": "
       "\"BoxCollider\", \"isTrigger\": true, \"size\": [4, 4, 4]}, {\"type\": \"detectanimal1\", "
       "\"_nextarrows\": \"Gauge\"}]},";
  s += "{\"name\": \"DogPoint\", \"position\": [50, 1, -250], \"components\": [{\"type\": "
       "\"BoxCollider\", \"isTrigger\": true, \"size\": [4, 4, 4]}, {\"type\": \"dogpoint\"}]},";
  s += "{\"name\": \"Gauge\", \"active\": false, \"components\": [{\"type\": \"Image\"}]},";
  s += "{\"name\": \"Fill\", \"active\": false, \"components\": [{\"type\": \"Image\", "
       "\"fillAmount\": 0}]},";
  s += "{\"name\": \"Complete\", \"active\": false}";
  return s + "]}";
}

// dt 0.02: every frame runs one physics step with its contacts, as a 50 Hz frame does.
void BM_FrameOf20CarsAnd10LedAnimals(benchmark::State& state) {
  int scale = static_cast<int>(state.range(0));
  registerGameTypes();
  Log::setEcho(false);
  Engine engine(makeMemoryPreferences());
  PhysicsWorld world(engine);
  engine.scenes().addFromText(levelText(scale), "world-bench.json");
  engine.input().setAxis("Vertical", 1);
  engine.input().setAxis("Horizontal", 0.9f);
  for (int i = 0; i < 100; ++i)  // cars on their way, Car4 held up by the truck
    engine.runFrame(0.02);
  int held = 0;
  engine.forEachObject([&held](GameObject& o) {
    if (auto* m = o.getComponent<WaypointMover>(); m && m->paused()) ++held;
  });
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine.runFrame(0.02);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Log::drain();
  }
  state.counters["held"] = held;
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  state.counters["us_per_item"] =
      seconds / static_cast<double>(state.iterations()) / (30.0 * scale) * 1e6;
}
BENCHMARK(BM_FrameOf20CarsAnd10LedAnimals)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh
