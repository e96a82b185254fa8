// The shipped traffic at a junction (the TrafficLoop prefab): placed anywhere, turned any way, its
// car crosses the junction in both lanes, keeping to its side of the road, and comes round to
// where it started; a truck waiting at the junction's edge is passed, one standing in its lane
// stops it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "kits/WaypointMover.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

constexpr float kStep = 0.02f;

class TrafficLoopTest : public testing::Test {
 protected:
  TrafficLoopTest() : engine(makeMemoryPreferences()) {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    Log::drain();
  }

  // The ground, a loop at `centre` turned `yaw` degrees, and `extra` objects.
  void build(Vec3 centre, float yaw, const std::string& extra = "") {
    std::string objects =
        R"({ "prefab": "Ground" }, { "prefab": "TrafficLoop", "name": "Loop", "position": [)" +
        std::to_string(centre.x) + ", " + std::to_string(centre.y) + ", " +
        std::to_string(centre.z) + "], \"rotation\": [0, " + std::to_string(yaw) + ", 0] }";
    if (!extra.empty()) objects += ",\n" + extra;
    engine.scenes().addFromText("{ \"objects\": [" + objects + "] }", "junction.json");
  }

  GameObject& car() { return *engine.findPath("Loop/Car"); }
  Vec3 carAt() { return car().transform().position(); }

  Engine engine;
  PhysicsWorld world{engine};
};

// Where the car crosses the junction's centre line (across the through road), in the loop's
// own frame: its lateral offset, and which way it went.
struct Crossing {
  float lateral;
  float along;  // +1 or -1: the way it went along the through road
};

TEST_F(TrafficLoopTest, TheCarCrossesTheJunctionInBothLanesAndComesRound) {
  for (float yaw : {0.0f, 90.0f, -35.0f}) {
    SCOPED_TRACE("turned " + std::to_string(yaw));
    engine.clearScene();
    Vec3 centre{60, 0, -40};
    build(centre, yaw);
    float rad = yaw * 3.14159265f / 180;
    Vec3 along{std::sin(rad), 0, std::cos(rad)};    // the loop's local +z
    Vec3 across{std::cos(rad), 0, -std::sin(rad)};  // its local +x
    Vec3 start = carAt();
    EXPECT_NEAR(dot(start - centre, along), 40, 0.1f);
    EXPECT_NEAR(dot(start - centre, across), 2, 0.1f);

    std::vector<Crossing> crossings;
    float last = dot(start - centre, along);
    bool leftStart = false;
    bool backAtStart = false;
    for (int step = 0; step < 1500 && !backAtStart; ++step) {  // up to 30 s
      test::runFrames(engine, 1, kStep);
      Vec3 p = carAt() - centre;
      float now = dot(p, along);
      if ((last > 0) != (now > 0)) crossings.push_back({dot(p, across), now > last ? 1.0f : -1.0f});
      last = now;
      float fromStart = (carAt() - start).length();
      if (fromStart > 10) leftStart = true;
      if (leftStart && fromStart < 0.3f) backAtStart = true;
      EXPECT_NEAR(carAt().y, 0.5f, 0.01f);
    }
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(crossings[0].lateral, 2, 0.2f);  // out on x = +2, driving local -z
    EXPECT_EQ(crossings[0].along, -1);
    EXPECT_NEAR(crossings[1].lateral, -2, 0.2f);  // back on x = -2, driving local +z
    EXPECT_EQ(crossings[1].along, 1);
    EXPECT_TRUE(backAtStart) << "the car did not come round to its start";
  }
}

TEST_F(TrafficLoopTest, ATruckAtTheJunctionsEdgeIsPassedOneInTheLaneStopsTheCar) {
  // The car comes down its lane (x = +2) towards the junction's centre at 8 m/s.
  struct Case {
    const char* name;
    Vec3 truck;
    bool stops;
  };
  for (const Case& c :
       {Case{"at the edge", {8, 1.1f, 0}, false}, Case{"in the lane", {2, 1.1f, 0}, true}}) {
    SCOPED_TRACE(c.name);
    engine.clearScene();
    build({0, 0, 0}, 0,
          R"({ "prefab": "Truck", "position": [)" + std::to_string(c.truck.x) + ", " +
              std::to_string(c.truck.y) + ", " + std::to_string(c.truck.z) +
              "], \"rotation\": [0, 90, 0] }");
    test::runFrames(engine, 300, kStep);  // 6 s: 48 m of the lane, past the centre
    auto* mover = car().getComponent<WaypointMover>();
    ASSERT_NE(mover, nullptr);
    if (c.stops) {
      EXPECT_TRUE(mover->paused());
      EXPECT_GT(carAt().z, c.truck.z + 3) << "it stopped short of the truck";
    } else {
      EXPECT_FALSE(mover->paused());
      EXPECT_LT(carAt().z, -5) << "it went on past the junction";
    }
  }
}

}  // namespace
}  // namespace hh
