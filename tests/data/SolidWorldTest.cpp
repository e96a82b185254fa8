// The shipped world is solid: the truck prefab, driven at full throttle at a building, a fence,
// a tree, a river bank, a guard rail or the world's edge, stops at what is drawn and stays in
// the world; the zoo's gate, the bridges and the road over the hill stay open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "kits/TruckController.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

struct Drive {
  const char* name;
  std::string obstacle;  // one scene object (a prefab instance), or "" for the bare ground
  Vec3 start;            // the truck's root, 1.1 m above the ground
  float yaw;             // the truck's heading, degrees about the vertical
  float limit;           // how far along the heading the truck's front may get (the face)
  bool passes = false;   // the way is open: the front must get beyond `limit` instead
};

void PrintTo(const Drive& d, std::ostream* os) {
  *os << d.name;
}

// The truck's box collider reaches 3.05 m ahead of its root.
constexpr float kFrontReach = 3.05f;
// How deep the truck may sink into a face in the one step it hits it at full speed (25 m/s is
// 0.5 m a step), before the solver pushes it back out.
constexpr float kImpact = 0.5f;
// Where the truck must come to rest: at the face.
constexpr float kRest = 0.1f;

class SolidWorld : public testing::TestWithParam<Drive> {
 protected:
  SolidWorld() : engine(makeMemoryPreferences()) {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    Log::drain();
  }

  // The Ground prefab (with its edge), the obstacle and the truck; returns the truck.
  GameObject& build(const Drive& d) {
    std::string objects = R"({ "prefab": "Ground" })";
    if (!d.obstacle.empty()) objects += ",\n" + d.obstacle;
    objects += ",\n{ \"prefab\": \"Truck\", \"position\": [" + std::to_string(d.start.x) + ", " +
               std::to_string(d.start.y) + ", " + std::to_string(d.start.z) +
               "], \"rotation\": [0, " + std::to_string(d.yaw) + ", 0] }";
    auto roots = engine.scenes().addFromText("{ \"objects\": [" + objects + "] }", "drive.json");
    return *roots.back();
  }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_P(SolidWorld, TruckAtFullThrottleStopsAtWhatIsDrawn) {
  const Drive& d = GetParam();
  GameObject& truck = build(d);
  auto* driver = truck.getComponent<TruckController>();
  ASSERT_NE(driver, nullptr);
  Vec3 heading = truck.transform().forward();
  test::runFrames(engine, 30, 0.02);  // settle on the suspension
  driver->throttleDown();             // the Go pedal, held
  float furthest = -1e9f;
  for (int step = 0; step < 600; ++step) {  // 12 s
    test::runFrames(engine, 1, 0.02);
    furthest = std::max(furthest, dot(truck.transform().position(), heading) + kFrontReach);
  }
  float rest = dot(truck.transform().position(), heading) + kFrontReach;
  if (d.passes) {
    EXPECT_GT(rest, d.limit) << "the way through is open";
    return;
  }
  EXPECT_LT(furthest, d.limit + kImpact) << "the truck went into what is drawn";
  EXPECT_NEAR(rest, d.limit, kRest) << "the truck does not rest at the face";
  EXPECT_LT(std::abs(driver->speed()), 1.0f) << "still moving, pedal held, against the face";
  EXPECT_GT(truck.transform().position().y, 0.5f) << "the truck left the ground";
}

INSTANTIATE_TEST_SUITE_P(
    Prefabs, SolidWorld,
    testing::Values(
        Drive{"Hospital",
              R"({ "prefab": "Hospital", "position": [0, 0, 40] })",
              {0, 1.1f, -40},
              0,
              36.5f},
        Drive{"PoliceStation",
              R"({ "prefab": "PoliceStation", "position": [0, 0, 40] })",
              {0, 1.1f, -40},
              0,
              36.5f},
        Drive{"Barn", R"({ "prefab": "Farm", "position": [0, 0, 40] })", {0, 1.1f, -40}, 0, 36},
        Drive{
            "Silo", R"({ "prefab": "Farm", "position": [0, 0, 40] })", {7.5f, 1.1f, -40}, 0, 38.5f},
        Drive{"ZooFence",
              R"({ "prefab": "Zoo", "position": [0, 0, 40] })",
              {-9, 1.1f, -40},
              0,
              39.9f},
        Drive{"ZooPillar",
              R"({ "prefab": "Zoo", "position": [0, 0, 40] })",
              {-4, 1.1f, -40},
              0,
              39.4f},
        Drive{"ZooGateIsOpen",
              R"({ "prefab": "Zoo", "position": [0, 0, 40] })",
              {0, 1.1f, -40},
              0,
              48,
              true},
        Drive{"CageWall",
              R"({ "prefab": "Cage", "position": [0, 0, 40] })",
              {0, 1.1f, -40},
              0,
              36.75f},
        Drive{"Tent", R"({ "prefab": "Camp", "position": [0, 0, 40] })", {-2.8f, 1.1f, -40}, 0, 38},
        Drive{"Tree", R"({ "prefab": "Tree", "position": [0, 0, 40] })", {0, 1.1f, -40}, 0, 39.7f},
        Drive{
            "Fence", R"({ "prefab": "Fence", "position": [0, 0, 40] })", {0, 1.1f, -40}, 0, 39.75f},
        Drive{"EdgeNorth", "", {0, 1.1f, 120}, 0, 149.875f},
        Drive{"EdgeSouth", "", {0, 1.1f, -120}, 180, 149.875f},
        Drive{"EdgeEast", "", {120, 1.1f, 0}, 90, 149.875f},
        Drive{"EdgeWest", "", {-120, 1.1f, 0}, -90, 149.875f},
        // The land round the old ground: its edge 400 m out, the river's banks and bridges, the
        // hill with its guard rails, and the districts' props.
        Drive{"LandEdgeNorth", R"({ "prefab": "Land" })", {0, 1.1f, 370}, 0, 399.875f},
        Drive{"LandEdgeEast", R"({ "prefab": "Land" })", {370, 1.1f, 0}, 90, 399.875f},
        Drive{"RiverBank", R"({ "prefab": "River" })", {80, 1.1f, 50}, 90, 109.7f},
        Drive{"BridgeIsOpen", R"({ "prefab": "River" })", {80, 1.1f, 0}, 90, 140, true},
        Drive{"HillIsDrivable",
              R"({ "prefab": "Hill", "position": [0, 0, 40] })",
              {0, 1.1f, -40},
              0,
              95,
              true},
        Drive{"HillGuardRail",
              R"({ "prefab": "Hill", "position": [0, 0, 40] })",
              {0, 3.7f, 40},
              90,
              5.65f},
        Drive{"Pond", R"({ "prefab": "Pond", "position": [0, 0, 40] })", {0, 1.1f, -40}, 0, 33},
        Drive{
            "House", R"({ "prefab": "House", "position": [0, 0, 40] })", {0, 1.1f, -40}, 0, 36.5f},
        Drive{"Container",
              R"({ "prefab": "Container", "position": [0, 0, 40] })",
              {0, 1.1f, -40},
              0,
              34}),
    [](const testing::TestParamInfo<Drive>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hh
