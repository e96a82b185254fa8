// The shipped flock of sheep (the Flock prefab) that wanders across a road: each sheep stops for
// the truck standing in its way, and for the sheep in front, instead of walking into them.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "kits/WaypointMover.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

TEST(FlockTest, TheSheepQueueBehindATruckInTheirWayWithoutPushingIntoIt) {
  Engine engine(makeMemoryPreferences());
  PhysicsWorld world{engine};
  engine.scenes().setDataDir(HH_GAME_DATA_DIR);
  Log::drain();
  // The sheep walk +x on z = +2 from x = -36 and behind; the truck stands across their way, its
  // side at x = -11.25.
  engine.scenes().addFromText(R"({ "objects": [
    { "prefab": "Ground" },
    { "prefab": "Flock", "name": "Flock" },
    { "prefab": "Truck", "name": "Truck", "position": [-10, 1.1, 2] }
  ] })",
                              "flock.json");
  test::runFrames(engine, 100, 0.02);  // the truck settles on its wheels
  Vec3 truck = engine.findPath("Truck")->transform().position();
  test::runFrames(engine, 2000, 0.02);  // 40 s: time for the whole flock to reach the truck

  float ahead = truck.x - 1.25f;  // the truck's side the sheep walk at
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("Sheep" + std::to_string(i));
    GameObject* sheep = engine.findPath("Flock/Sheep" + std::to_string(i));
    ASSERT_NE(sheep, nullptr);
    float x = sheep->transform().position().x;
    EXPECT_LT(x, ahead - 0.6f) << "the sheep walked into the truck";
    EXPECT_TRUE(sheep->getComponent<WaypointMover>()->paused()) << "it did not stop";
    ahead = x - 0.6f;  // the next one must stand clear of this one
  }
  EXPECT_LT((engine.findPath("Truck")->transform().position() - truck).length(), 0.05f)
      << "the flock pushed the truck";
}

}  // namespace
}  // namespace hh
