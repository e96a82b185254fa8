// The loading ramp: a led animal walked on the stick up the shipped ramp behind the truck's trailer
// climbs onto it and is taken aboard at the top; one walked at the ramp's side or past it, or
// pressed against the side boards, stays on the ground and is not aboard.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"
#include "world/DeliveryGoal.h"

namespace hh {
namespace {

struct Walk {
  const char* name;
  Vec3 animal;    // its collider box (width, height, length) on its feet; a tall one weighs 400 kg
  Vec3 from;      // where it starts, facing +z (towards the trailer)
  float yaw;      // its heading, degrees about the vertical
  float seconds;  // how long the stick is held forward
  bool aboard;    // whether the loading point must have taken it
  float minHeight;  // how high its feet must stand at the end (the deck's top is 0.9 m)
  float maxHeight;
};

void PrintTo(const Walk& w, std::ostream* os) {
  *os << w.name;
}

// The truck stands held with its trailer on, facing +z at the origin: the trailer's back is at
// z -7.9, where the ramp meets it.
class LoadingRamp : public testing::TestWithParam<Walk> {
 protected:
  LoadingRamp() : engine(makeMemoryPreferences()) {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    Log::drain();
  }

  void build(const Walk& w) {
    std::string animal =
        R"({ "name": "Animal", "position": [)" + std::to_string(w.from.x) + ", " +
        std::to_string(w.from.y) + ", " + std::to_string(w.from.z) + R"(], "rotation": [0, )" +
        std::to_string(w.yaw) + R"(, 0],
      "components": [
        {"type": "Rigidbody", "mass": )" +
        std::to_string(w.animal.y > 1.5f ? 400 : 60) + R"(, "freezeRotation": true},
        {"type": "Human_Controller1", "moveSpeed": 4, "turnSpeed": 120}
      ],
      "children": [{ "name": "Collider", "tag": "animal", "components": [
        {"type": "BoxCollider", "center": [0, )" +
        std::to_string(w.animal.y / 2) + R"(, 0], "size": [)" + std::to_string(w.animal.x) + ", " +
        std::to_string(w.animal.y) + ", " + std::to_string(w.animal.z) + R"(]}] }] })";
    std::string objects = R"({ "prefab": "Ground" },
      { "name": "Canvas", "children": [
        { "name": "SuccessPanel", "active": false },
        { "name": "HUD", "children": [
          { "name": "Gauge" }, { "name": "GaugeFill", "components": [{"type": "Image"}] } ] } ] },
      { "prefab": "Truck", "position": [0, 1.1, 0],
        "overrides": [{ "path": "", "components": {"Rigidbody": {"isKinematic": true}} },
                      { "path": "Body/Hitch/Trailer", "active": true }] },
      { "prefab": "LoadingRamp", "active": true, "position": [0, 0, -7.9],
        "params": { "canvas": "Canvas", "accepts": ["Animal"] } },
      )" + animal;
    engine.scenes().addFromText("{ \"objects\": [" + objects + "] }", "ramp.json");
  }

  GameObject& at(const char* path) { return *engine.findPath(path); }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_P(LoadingRamp, OnlyAnAnimalWalkedUpTheDeckIsAboard) {
  const Walk& w = GetParam();
  build(w);
  test::runFrames(engine, 25, 0.02);  // settle on the ground
  engine.input().setAxis("Vertical", 1);
  test::runFrames(engine, static_cast<int>(w.seconds / 0.02f), 0.02);
  engine.input().setAxis("Vertical", 0);
  test::runFrames(engine, 25, 0.02);
  GameObject& animal = at("Animal");
  auto* goal = at("LoadingPoint").getComponent<DeliveryGoal>();
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->delivered(animal), w.aboard);
  float y = animal.transform().position().y;
  EXPECT_GE(y, w.minHeight) << "its feet stand too low";
  EXPECT_LE(y, w.maxHeight) << "its feet stand too high";
  EXPECT_GT(animal.transform().position().z, -20) << "it was thrown back off the ramp";
}

const Vec3 kGoat{0.6f, 1.1f, 1.2f};
const Vec3 kHorse{0.9f, 1.9f, 2.7f};
const Vec3 kCamel{1.0f, 2.5f, 2.8f};

// The ramp runs from z -7.9 (its top, 0.9 m up) back to z -11.9 on the ground, 2 m wide.
INSTANTIATE_TEST_SUITE_P(
    Walks, LoadingRamp,
    testing::Values(
        Walk{"GoatUpTheDeck", kGoat, {0, 0.05f, -16}, 0, 4, true, 0.55f, 0.95f},
        Walk{"HorseUpTheDeck", kHorse, {0, 0.05f, -18}, 0, 5, true, 0.35f, 0.95f},
        Walk{"CamelUpTheDeck", kCamel, {0, 0.05f, -18}, 0, 5, true, 0.35f, 0.95f},
        Walk{"GoatBesideTheRamp", kGoat, {1.8f, 0.05f, -16}, 0, 4, false, -0.1f, 0.1f},
        Walk{"HorseBesideTheRamp", kHorse, {-2, 0.05f, -18}, 0, 5, false, -0.1f, 0.1f},
        Walk{"CamelBesideTheRamp", kCamel, {2.2f, 0.05f, -18}, 0, 5, false, -0.1f, 0.1f},
        Walk{"GoatUnderTheHighEnd", kGoat, {-4, 0.05f, -8.6f}, 90, 3, false, -0.1f, 0.1f},
        Walk{"GoatOverTheLowEndsBoard", kGoat, {4, 0.05f, -11}, -90, 3, false, -0.1f, 0.1f}),
    [](const testing::TestParamInfo<Walk>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hh
