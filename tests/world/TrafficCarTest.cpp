// Traffic cars on their paths: they stop for the truck and for each other while something stays
// in their volume, resume when it leaves or vanishes, and stay upright.

#include "WorldFixture.h"
#include "kits/WaypointMover.h"
#include "kits/WheelSpinner.h"

namespace hh::test {
namespace {

// A car driving +z at 10 m/s, its sensing volume 5 m ahead; a truck parked on its road, with its
// collider on its own object or only on its trailer.
std::string carScene(float truckZ, bool trailerOnly = false) {
  // The sizes here fix the numbers in the tests. The shell ends 2 m ahead of the car's centre, the
  // sensor covers 3 to 7 m ahead, and the truck's box reaches 3 m either way from truckZ. With
  // truckZ at 30 the sensor touches the box at 27, when the car is at 20. For trailerOnly an
  // AudioSource takes the box's place in the component list, which keeps the JSON valid after the
  // comma, and the box moves to an untagged child.
  return R"({ "objects": [
  { "name": "P0", "position": [0, 0.5, 0] }, { "name": "P1", "position": [0, 0.5, 200] },
  { "name": "Car", "position": [0, 0.5, 0], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
      { "type": "WaypointMover", "waypoints": ["P1", "P0"], "speed": 10 } ],
    "children": [
      { "name": "Shell", "tag": "traffic", "components": [ { "type": "BoxCollider", "size": [2, 1, 4] } ] },
      { "name": "Sensor", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 4], "center": [0, 0, 5] },
          { "type": "trafficcontrold", "_tires": ["Car/Wheel1", "Car/Wheel2"] } ] },
      { "name": "Wheel1", "components": [ { "type": "WheelSpinner" } ] },
      { "name": "Wheel2", "components": [ { "type": "WheelSpinner" } ] } ] },
  { "name": "Truck", "tag": "Player", "position": [0, 0.5, )" +
         std::to_string(truckZ) + R"(], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false }, )" +
         (trailerOnly ? R"({ "type": "AudioSource" } ],
    "children": [ { "name": "Trailer", "components": [ { "type": "BoxCollider", "size": [2, 2, 6] } ] } ] }
] })"
                      : R"({ "type": "BoxCollider", "size": [2, 2, 6] } ] }
] })");
}

class TrafficCarTest : public WorldTest {
 protected:
  WaypointMover& mover(const char* car = "Car") { return get<WaypointMover>(car); }
  float carZ(const char* car = "Car") { return at(car).transform().position().z; }
  // True takes both wheels; one switched off is enough for false.
  bool wheelsTurning() {
    return get<WheelSpinner>("Car/Wheel1").enabled() && get<WheelSpinner>("Car/Wheel2").enabled();
  }
};

// The Trailer has neither the Player tag nor a body of its own; both sit on its parent. The car
// can stop only if the collider is traced back to the truck it belongs to.
TEST_F(TrafficCarTest, ACarStopsForTheTrucksTrailerToo) {
  load(carScene(30, true));
  steps(150);
  EXPECT_TRUE(mover().paused());
  EXPECT_NEAR(carZ(), 20, 0.5f);
}

TEST_F(TrafficCarTest, ACarStopsForTheTruckAndResumesWhenItLeaves) {
  load(carScene(30));
  steps(150);  // 3 s: it would have passed the truck by now
  EXPECT_TRUE(mover().paused());
  EXPECT_FALSE(wheelsTurning());
  float stoppedAt = carZ();
  EXPECT_NEAR(stoppedAt, 20, 0.5f);  // its volume reaches the truck's rear at 27
  // Two more seconds, in which a moving car would cover 20 m. The comparison is exact because a
  // paused car must not creep at all.
  steps(100);
  EXPECT_EQ(carZ(), stoppedAt);

  // At x 40 the truck's box spans 39 to 41, clear of the sensor's -1 to 1, while its z stays the
  // same.
  at("Truck").transform().setPosition({40, 0.5f, 30});  // the truck drives off the road
  steps(2);
  EXPECT_FALSE(mover().paused());
  EXPECT_TRUE(wheelsTurning());
  steps(50);
  EXPECT_NEAR(carZ(), stoppedAt + 10, 0.5f);
}

TEST_F(TrafficCarTest, ACarResumesWhenWhatHeldItVanishesFromItsVolume) {
  // Neither way moves the truck out of the volume, so resuming cannot depend on the collider being
  // seen to travel out. Each pass reloads the scene, since the one before has removed its truck.
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    engine.clearScene();
    load(carScene(30));
    steps(150);
    // Asserted, because a car that never stopped would pass the checks below without resuming.
    ASSERT_TRUE(mover().paused());
    if (destroy) {
      engine.destroy(at("Truck"));
    } else {
      at("Truck").setActive(false);
    }
    steps(3);
    EXPECT_FALSE(mover().paused());
    EXPECT_TRUE(wheelsTurning());
  }
}

TEST_F(TrafficCarTest, ACarThatHitsTheTruckFailsTheLevelTwoSecondsLater) {
  // The truck is a dynamic body here, not kinematic as in carScene, and waits 30 m to the side of
  // the road. Dent starts inactive under the shell, so finding it active shows that the hit was
  // registered.
  load(R"({ "objects": [
  { "name": "Flow", "components": [ { "type": "LevelOutcome" } ] },
  { "name": "P0", "position": [0, 0.5, 0] }, { "name": "P1", "position": [0, 0.5, 200] },
  { "name": "Car", "position": [0, 0.5, 0], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
      { "type": "WaypointMover", "waypoints": ["P1", "P0"], "speed": 10 } ],
    "children": [
      { "name": "Shell", "tag": "traffic", "components": [ { "type": "BoxCollider", "size": [2, 1, 4] } ],
        "children": [ { "name": "Dent", "active": false } ] },
      { "name": "Sensor", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 4], "center": [0, 0, 5] },
          { "type": "trafficcontrold" } ] } ] },
  { "name": "Truck", "tag": "Player", "position": [30, 0.5, 0], "components": [
      { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider", "size": [2, 1.5, 4] },
      { "type": "playerscript", "levelfail": "Failed" } ] },
  { "name": "Failed", "active": false }
] })");
  steps(50);
  Vec3 car = at("Car").transform().position();
  // Shell and truck each reach 1 m sideways, so 1.8 m between centres overlaps them by 0.2 m.
  // Along z the truck reaches only 2 m ahead while the sensor starts at 3 m, so the pause comes
  // from the contact and not from the sensing volume.
  at("Truck").transform().setPosition(car + Vec3{1.8f, 0, 0});  // it rams the car's side
  steps(2);
  EXPECT_TRUE(mover().paused());
  EXPECT_TRUE(active("Car/Shell/Dent"));
  // The two steps above took 0.04 s, so the checks fall about 1.94 s and 2.14 s after the hit, on
  // either side of the two seconds.
  runFor(1.9);
  EXPECT_FALSE(active("Failed"));
  runFor(0.2);
  EXPECT_TRUE(active("Failed"));
}

TEST_F(TrafficCarTest, TwoCarsInEachOthersVolumesHoldEachOther) {
  // South is turned by 180 degrees so that its sensor lies along its way. A sensor reaches 7 m
  // ahead and a shell 2 m, so each car senses the other's shell at 9 m between centres. Closing at
  // 20 m/s from 40 m, that comes after about 1.55 s, near z 15.5 and 24.5.
  load(R"({ "objects": [
  { "name": "P0", "position": [0, 0.5, 0] }, { "name": "P1", "position": [0, 0.5, 40] },
  { "name": "North", "position": [0, 0.5, 0], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
      { "type": "WaypointMover", "waypoints": ["P1"], "loop": false, "speed": 10 } ],
    "children": [
      { "name": "Shell", "tag": "traffic", "components": [ { "type": "BoxCollider", "size": [2, 1, 4] } ] },
      { "name": "Sensor", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 4], "center": [0, 0, 5] },
          { "type": "trafficcontrold" } ] } ] },
  { "name": "South", "position": [0, 0.5, 40], "rotation": [0, 180, 0], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
      { "type": "WaypointMover", "waypoints": ["P0"], "loop": false, "speed": 10 } ],
    "children": [
      { "name": "Shell", "tag": "traffic", "components": [ { "type": "BoxCollider", "size": [2, 1, 4] } ] },
      { "name": "Sensor", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 4], "center": [0, 0, 5] },
          { "type": "trafficcontrold" } ] } ] }
] })");
  // Six seconds: unhindered, each car would have finished its 40 m in four.
  steps(300);
  EXPECT_TRUE(mover("North").paused());
  EXPECT_TRUE(mover("South").paused());
  // The 2 is half a shell's length, so this compares the fronts of the cars, not their centres.
  EXPECT_LT(carZ("North") + 2, carZ("South") - 2);  // stopped before they met
}

TEST_F(TrafficCarTest, ACarIsKeptUprightAndOtherTagsDoNotStopIt) {
  load(carScene(30));
  // Only the tag differs from the scene in which the car is held at 20; three seconds of free
  // driving take it to about 30.
  at("Truck").setTag("Untagged");
  steps(150);
  EXPECT_FALSE(mover().paused());
  EXPECT_GT(carZ(), 25);

  // Paused so that driving does not change the heading. Pitch and roll must be gone after one
  // frame, while the yaw of 30 is kept.
  mover().pause(0);
  at("Car").transform().setEulerAngles({15, 30, -10});
  frames(1);
  Vec3 e = at("Car").transform().eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 30, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST_F(TrafficCarTest, ASenseWithoutACarAboveItOrWithMissingWheelsDoesNothing) {
  // The sensor is a root object, so it has no parent to look on. The truck stands inside its
  // volume from the start, which gives the trigger something to react to.
  load(R"({ "objects": [
  { "name": "Sensor", "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
      { "type": "trafficcontrold", "_tires": [null] } ] },
  { "name": "Truck", "tag": "Player", "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false }, { "type": "BoxCollider" } ] }
] })");
  steps(5);
  std::vector<std::string> lines = debugLines();
  // Exactly one line each: further steps with the truck inside must not repeat them.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "trafficcontrold: Sensor has no WaypointMover on its parent"),
            1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "missing reference: trafficcontrold: _tires[0]"),
            1);
}

}  // namespace
}  // namespace hh::test
