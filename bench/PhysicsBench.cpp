// One physics step of a busy level: the truck, 20 traffic cars on looping paths, 10 animals
// and 30 trigger zones on a ground plane.

#include <benchmark/benchmark.h>

#include <string>

#include "core/Engine.h"
#include "kits/TruckController.h"
#include "kits/WaypointMover.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"

namespace hh {
// Times Engine::runFrame over a level assembled in code rather than loaded from a scene. The
// benchmark creates an engine with in-memory preferences and a physics world on it, then
// buildLevel fills that engine with objects. Warm-up frames run before the timed loop, and the
// same level carries on between iterations, so each one times a later moment of the drive.
void registerGameTypes();

namespace {

void buildLevel(Engine& e) {
  GameObject& ground = e.createObject("Ground");
  // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({600, 1, 600});

  GameObject& truck = e.createObject("Truck");
  truck.setTag("Player");
  truck.transform().setPosition({0, 1.2f, 0});
  truck.addComponent<BoxCollider>().setSize({2, 1, 4.5f});
  truck.addComponent<Rigidbody>().setMass(1500);
  truck.addComponent<TruckController>();
  e.input().setAxis("Vertical", 0.5f);
  e.input().setAxis("Horizontal", 0.3f);

  for (int i = 0; i < 20; ++i) {
    float x = -200 + 20.0f * i;
    GameObject& car = e.createObject("Car" + std::to_string(i));
    car.transform().setPosition({x, 0.8f, 60});
    car.addComponent<Rigidbody>().setKinematic(true);
    GameObject& body = e.createObject("Body", &car);
    body.setTag("traffic");
    body.addComponent<BoxCollider>().setSize({2, 1.5f, 4});
    GameObject& sensor = e.createObject("Sensor", &car);
    // Half the body's length plus half the zone's, 2 + 2, so the zone starts where the body ends
    // and spans z 2 to 6.
    sensor.transform().setLocalPosition({0, 0, 4});
    auto& zone = sensor.addComponent<BoxCollider>();
    zone.setSize({2.5f, 2, 4});
    zone.setTrigger(true);
    auto& mover = car.addComponent<WaypointMover>();
    mover.speed = 8;
    // The first point is the car's own start; the last, at x + 10, stays short of the next car's
    // lane at x + 20.
    for (Vec3 p : {Vec3{x, 0.8f, 60}, Vec3{x, 0.8f, 140}, Vec3{x + 10, 0.8f, 140}}) {
      GameObject& w = e.createObject("W");
      w.transform().setPosition(p);
      mover.waypoints.push_back(&w);
    }
  }
  for (int i = 0; i < 10; ++i) {
    GameObject& animal = e.createObject("Animal" + std::to_string(i));
    animal.transform().setPosition({-40 + 8.0f * i, 1, -30});
    auto& rb = animal.addComponent<Rigidbody>();
    rb.freezeRotation = true;
    GameObject& shape = e.createObject("Shape", &animal);
    shape.setTag("animal");
    shape.addComponent<CapsuleCollider>();
  }
  for (int i = 0; i < 30; ++i) {
    GameObject& z = e.createObject("Zone" + std::to_string(i));
    z.setTag("parking");
    // Even zones form a row at z = -60 and odd ones at z = 20, so neighbours in a row are 20
    // apart.
    z.transform().setPosition({-150 + 10.0f * i, 1, (i % 2) ? 20.0f : -60.0f});
    auto& c = z.addComponent<BoxCollider>();
    c.setSize({6, 3, 8});
    c.setTrigger(true);
  }
}

void BM_PhysicsStepBusyLevel(benchmark::State& state) {
  registerGameTypes();
  Engine engine(makeMemoryPreferences());
  // Declared after the engine, so it is destroyed first, while the engine it refers to still
  // exists.
  PhysicsWorld world(engine);
  buildLevel(engine);
  for (int i = 0; i < 100; ++i)
    engine.runFrame(0.02);  // settled and moving
  for (auto _ : state)
    engine.runFrame(0.02);  // one fixed step per frame
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_PhysicsStepBusyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh
