// One frame of the busiest mission level: horse level 6 with the truck standing in a parking
// zone (its gauge full, so the completion actions run at every physics step and the level stays
// in play), the unloading, hitch, finish and sound zones beside it, 20 traffic cars on looping
// paths with their sensing volumes, 10 led animals walking, the timer counting down and the
// guiding arrow.
// Also the level's first frame, when the manager sets the level up.

#include <benchmark/benchmark.h>

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "flow/LevelOutcome.h"
#include "flow/TimeCounter.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
// The scene text below names its components by type, so Level calls this before any text is
// loaded.
void registerGameTypes();

namespace {

// Writes a JSON array with six decimals: vec(30, 1, 0) gives [30.000000, 1.000000, 0.000000].
std::string vec(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// The rest goes in just before the closing brace, so it must be empty or start with a comma.
// Nothing is escaped, so names must not contain quotes.
std::string named(const std::string& name, const std::string& rest) {
  return "{\"name\": \"" + name + "\"" + rest + "}";
}

// A car on a 40 m square loop whose corner is at (x, z), sensing 5 m ahead.
std::string car(int i, float x, float z) {
  // The index makes the names unique, which matters because the waypoints are referred to by name.
  std::string n = "Car" + std::to_string(i);
  std::string s;
  for (int p = 0; p < 4; ++p) {
    // Goes round the square from the corner: (x, z), (x+40, z), (x+40, z+40), (x, z+40). The
    // points are written as objects beside the car, not as its children, so they stay put while it
    // drives.
    float px = x + (p == 1 || p == 2 ? 40.0f : 0.0f);
    float pz = z + (p >= 2 ? 40.0f : 0.0f);
    s += named(n + "P" + std::to_string(p), ", \"position\": " + vec(px, 0.5f, pz)) + ",";
  }
  // The car starts on P0, so its list begins with P1 and closes the loop with P0. The solid shell
  // reaches from 2 m behind its middle to 2 m ahead; the sensor's volume, centred 5 m ahead,
  // covers 3 to 7 m and does not touch it. The text ends in a comma, so another object must
  // follow.
  return s +
         named(n, ", \"position\": " + vec(x, 0.5f, z) +
                      ", \"components\": [{\"type\": \"Rigidbody\", \"isKinematic\": true}, "
                      "{\"type\": \"WaypointMover\", \"speed\": 8, \"waypoints\": [\"" +
                      n + "P1\", \"" + n + "P2\", \"" + n + "P3\", \"" + n +
                      "P0\"]}], \"children\": [" +
                      named("Shell",
                            ", \"tag\": \"traffic\", \"components\": [{\"type\": "
                            "\"BoxCollider\", \"size\": [2, 1, 4]}], \"children\": "
                            "[{\"name\": \"Hazard\", \"active\": false}]") +
                      "," +
                      named("Sensor",
                            ", \"components\": [{\"type\": \"BoxCollider\", "
                            "\"isTrigger\": true, \"size\": [2, 1, 4], \"center\": "
                            "[0, 0, 5]}, {\"type\": \"trafficcontrold\"}]") +
                      "]") +
         ",";
}

// A led animal walking a circle far from the truck.
std::string animal(int i) {
  // The ten stand in a row 30 m apart at z = -100, with x running from -150 to 120. The mode
  // object in levelText refers to Animal0, Animal1 and Animal2 by name.
  return named("Animal" + std::to_string(i),
               ", \"position\": " + vec(-150.0f + 30.0f * static_cast<float>(i), 0.5f, -100) +
                   ", \"components\": [{\"type\": \"Rigidbody\", \"freezeRotation\": true}, "
                   "{\"type\": \"Animation\"}, {\"type\": \"AudioSource\"}, "
                   "{\"type\": \"Human_Controller1\", \"moveSpeed\": 4, \"turnSpeed\": 60, "
                   "\"walk\": \"hooves\"}], \"children\": [{\"name\": \"Body\", \"tag\": "
                   "\"animal\", \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 1, "
                   "2]}]}]") +
         ",";
}

std::string zone(const std::string& name, const std::string& tag, float x) {
  // A trigger 8 m wide, 4 m high and 10 m long, centred on z = 0. Zones are placed 30 m apart,
  // which leaves 22 m between neighbours, so a truck standing in one does not reach the next. Ends
  // in a comma like the other helpers.
  return named(name, ", \"tag\": \"" + tag + "\", \"position\": " + vec(x, 1, 0) +
                         ", \"components\": [{\"type\": \"BoxCollider\", \"isTrigger\": true, "
                         "\"size\": [8, 4, 10]}, {\"type\": \"AudioSource\", \"enabled\": "
                         "false}], \"children\": [{\"name\": \"Done\", \"active\": false}, "
                         "{\"name\": \"Todo\"}, {\"name\": \"Marker\", \"components\": "
                         "[{\"type\": \"MeshRenderer\"}]}]") +
         ",";
}

// Builds the level as one JSON text. Objects refer to each other by name or by path, such as
// HUD/Timer, so renaming one means changing each reference to it as well. Every piece ends in a
// comma except the last, the Mode object, which closes the list.
std::string levelText() {
  std::string s = "{\"objects\": [";
  s += named("Flow", ", \"components\": [{\"type\": \"LevelOutcome\"}]") + ",";
  // The box is 1 m thick with its centre at -0.5, which puts the surface at y = 0.
  s += named("Ground",
             ", \"position\": [0, -0.5, 0], \"components\": [{\"type\": "
             "\"BoxCollider\", \"size\": [600, 1, 600]}]") +
       ",";
  s += R"({ "name": "HUD", "children": [
    { "name": "Drive" }, { "name": "Lead", "active": false },
    { "name": "Mission", "components": [{ "type": "Text" },
        { "type": "TypingText", "DlgBar_Text": "HUD/Mission" }] },
    { "name": "Timer", "components": [{ "type": "Text" },
        { "type": "TimeCounter", "TimerText": "HUD/Timer", "timeup": "HUD/TimeUp" }] },
    { "name": "Gauge", "active": false, "components": [{ "type": "Image" }], "children": [
      { "name": "Ring", "components": [{ "type": "Image" }], "children": [
        { "name": "Glow", "components": [{ "type": "Image" }] }] }] },
    { "name": "GaugeFill", "active": false, "components": [{ "type": "Image", "fillAmount": 1 }] },
    { "name": "LevelComplete", "active": false }, { "name": "LevelFail", "active": false },
    { "name": "TimeUp", "active": false } ] },
  { "name": "VehicleCam", "components": [{ "type": "FollowCamera", "target": "Truck" }] },
  { "name": "AnimalCam", "active": false, "components": [{ "type": "FollowCamera" }] },
  { "name": "Back", "components": [{ "type": "Animator" }] },
  { "name": "Arrow", "components": [{ "type": "ArrowTarget" }] },
  { "name": "Camp", "position": [0, 0, 150] },)";
  // The centres lie at x = 0, 30, 60, 90 and 120. The start point of L6 at (0, 1.1, 0) falls
  // inside the first, which spans x from -4 to 4 and z from -5 to 5.
  s += zone("Parking", "parking", 0) + zone("Unload", "park1", 30) + zone("Hitch", "Anim", 60) +
       zone("Finish", "Finish", 90) + zone("Sounds", "animalsounds", 120);
  // Eight cars to a row, 50 m apart, so the 40 m loops keep 10 m between them. Car 19 is in column
  // 3 of row 2, at (-50, 160). The first row starts at z = 60, well clear of the zones.
  for (int i = 0; i < 20; ++i)
    s += car(i, -200.0f + 50.0f * static_cast<float>(i % 8),
             60.0f + 50.0f * static_cast<float>(i / 8));
  for (int i = 0; i < 10; ++i)
    s += animal(i);
  // The truck is written 40 m short of the parking zone, while L6, the level chosen in the
  // preferences, has its start point within it.
  s += R"({ "name": "Truck", "tag": "Player", "position": [0, 1.1, -40],
    "components": [
      { "type": "Rigidbody", "mass": 1500 },
      { "type": "BoxCollider", "size": [2.3, 1.7, 6] },
      { "type": "TruckController", "controls": "HUD/Drive" },
      { "type": "playerscript", "_parkingimg": "HUD/GaugeFill", "parkingimgg": "HUD/Gauge",
        "_back": "Back", "_rccCam": "VehicleCam", "maincam": "AnimalCam",
        "truckcontrol": "HUD/Drive", "LevelComplete": "HUD/LevelComplete",
        "levelfail": "HUD/LevelFail", "_horsecontrols": "HUD/Lead" }],
    "children": [{ "name": "Body", "children": [{ "name": "Hitch", "children": [
      { "name": "Cab" }, { "name": "Trailer", "active": false }] }] }] },
  { "name": "Levels", "children": [
    { "name": "L1", "active": false, "children": [{ "name": "Start" }] },
    { "name": "L2", "active": false, "children": [{ "name": "Start" }] },
    { "name": "L3", "active": false, "children": [{ "name": "Start" }] },
    { "name": "L4", "active": false, "children": [{ "name": "Start" }] },
    { "name": "L5", "active": false, "children": [{ "name": "Start" }] },
    { "name": "L6", "active": false, "children": [{ "name": "Start", "position": [0, 1.1, 0] }] }
  ] },
  { "name": "Mode", "components": [{ "type": "HorseManager", "_levels": "Levels",
      "_player": "Truck", "_type": "HUD/Mission", "_time": "HUD/Timer", "_target": "Arrow",
      "_assighntargets": ["Camp", "Camp"], "animalcontrolls": "HUD/Lead",
      "truckcontrolls": "HUD/Drive", "rcccam": "VehicleCam", "_targethorse": "AnimalCam",
      "back": "Back", "next": "Camp", "anim": "Animal0", "_1sthorsetruck": "Camp",
      "_2ndhorsetruck": "Camp", "destination": "Camp", "destination1": "Camp",
      "_2ndlevelhorse": "Animal0", "horse1st": "Animal0", "horse3rd": "Animal1",
      "horse4th": "Animal2", "upbtn": "HUD/Drive", "kickbtn": "HUD/Drive",
      "cutscene": "Camp", "nextlvl3": "Camp", "sound": "Camp", "ring": "Camp" }] } ] })";
  return s;
}

// An engine with its physics world, ready for the level text. The world is built from the engine,
// so it is declared second and destroyed first. The constructor registers the types and sets the
// preferences and input, and load must come after that.
struct Level {
  Level() : engine(makeMemoryPreferences()), world(engine) {
    registerGameTypes();
    Log::setEcho(false);
    // These are written before the scene is loaded, so its objects find mode and level chosen from
    // their first frame on.
    engine.prefs().setInt("MHorse", 1);
    engine.prefs().setInt("HLevel", 6);
    engine.input().setAxis("Vertical", 1);
    engine.input().setAxis("Horizontal", 0.9f);
  }
  void load() { engine.scenes().addFromText(levelText(), "mission-bench.json"); }
  Engine engine;
  PhysicsWorld world;
};

// dt 0.02: one physics step a frame, each with the truck's stay in the parking zone.
void BM_FrameOfBusiestMissionLevel(benchmark::State& state) {
  Level level;
  level.load();
  // 100 frames of 0.02 s let two seconds of game time pass before anything is measured.
  for (int i = 0; i < 100; ++i)  // set up, text typed, timer running, cars on their way
    level.engine.runFrame(0.02);
  // Time enough for every iteration: the level stays in play.
  level.engine.findPath("HUD/Timer")->getComponent<TimeCounter>()->Minutes = 100000;
  for (auto _ : state) {
    level.engine.runFrame(0.02);
    // Inside the timed loop, so its cost is part of the reported frame.
    Log::drain();
  }
  GameObject* truck = level.engine.findPath("Truck");
  auto* timer = level.engine.findPath("HUD/Timer")->getComponent<TimeCounter>();
  // This and the counters after it show whether the measured state held: 0 means the level was
  // still being played after the last iteration, and 1 means that some of the frames may have run
  // past its end.
  state.counters["outcome"] =
      level.engine.findPath("Flow")->getComponent<LevelOutcome>()->state() ==
              LevelOutcome::State::Playing
          ? 0
          : 1;
  // -1 stands for a truck that no longer exists.
  state.counters["truck_z"] = truck ? truck->transform().position().z : -1;
  state.counters["timer_running"] = timer->running() ? 1 : 0;
  state.counters["time_scale"] = level.engine.timeScale();
  state.counters["objects"] = static_cast<double>(level.engine.objectCount());
  state.counters["colliders"] = static_cast<double>(level.world.colliderCount());
}
BENCHMARK(BM_FrameOfBusiestMissionLevel)->Unit(benchmark::kMicrosecond);

// The level's first frame: the manager's level start and set-up, every first-frame step and
// the first physics step of the whole level (the scene load itself is not timed).
void BM_SetUpFrameOfBusiestMissionLevel(benchmark::State& state) {
  // A level has only one first frame, so each iteration needs a new engine, world and scene.
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that the teardown can be triggered by reset below, while the clock is
    // stopped.
    auto level = std::make_unique<Level>();
    level->load();
    state.ResumeTiming();
    level->engine.runFrame(0.02);
    // Destroying the level and draining the log are kept out of the figure, just as building and
    // loading it are.
    state.PauseTiming();
    level.reset();
    Log::drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetUpFrameOfBusiestMissionLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh
