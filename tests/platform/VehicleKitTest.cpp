// The truck, driven only through inputs, and the vehicle camera behind it (shaken by a crash).

#include <gmock/gmock.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "kits/CrashShake.h"
#include "kits/FollowCamera.h"
#include "kits/TruckController.h"
#include "scene/Camera.h"

namespace hh::test {
namespace {

// Fixture for the tests below: flat ground, a 1500 kg box truck and the object that gates its
// driving. A test sets axes, keys or pedals, steps frames, then reads the truck's position, its
// speed or the contact log.
class TruckKit : public PhysicsTest {
 protected:
  TruckKit() {
    // One metre thick and centred at y = -0.5, so its top face lies at y = 0.
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    (void)ground;
    controls = &engine.createObject("DriveControls");
    truck = &engine.createObject("Truck");
    truck->setTag("Player");
    // The collider is 1 m high, so its underside starts 0.7 m above the ground. The tests step
    // some frames first to let the truck drop and settle.
    truck->transform().setPosition({0, 1.2f, 0});
    truck->addComponent<BoxCollider>().setSize({2, 1, 4.5f});
    truck->addComponent<Rigidbody>().setMass(1500);
    driver = &truck->addComponent<TruckController>();
    driver->controls = controls;
    log = &logOn(*truck, "truck");
  }

  // Steers towards `target` through the axes, one frame at a time, until the truck enters a
  // trigger or `seconds` run out.
  bool driveTo(Vec3 target, float seconds) {
    // Frames count as 1/60 s, so 20 seconds allow 1200 steps.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Vec3 to = target - truck->transform().position();
      Vec3 fwd = truck->transform().forward();
      float turn = fwd.z * to.x - fwd.x * to.z;  // > 0: target on the right
      float len = std::sqrt(to.x * to.x + to.z * to.z);
      // Dividing by the distance leaves the sine of the heading error, and the factor 3 gives full
      // lock once that passes 1/3. From the origin facing +z, the target {10, 0, 20} gives 10 /
      // 22.4 * 3 = 1.34, clamped to 1. The lower bound of 1 keeps the division sound on top of the
      // target.
      engine.input().setAxis("Horizontal", std::clamp(3 * turn / std::max(len, 1.0f), -1.f, 1.f));
      engine.input().setAxis("Vertical", 0.6f);
      frames(1);
      // The first logged entry ends the drive, whatever it names, so the caller still has to check
      // which zone it was.
      if (!log->seen.empty()) return true;
    }
    return false;
  }

  GameObject* controls = nullptr;
  GameObject* truck = nullptr;
  TruckController* driver = nullptr;
  ContactLog* log = nullptr;
};

TEST_F(TruckKit, DrivesIntoAZoneAheadAndToTheSide) {
  box("Parking", {10, 1, 20}, {4, 3, 4}, true);
  frames(60);  // settle on the suspension
  Vec3 start = truck->transform().position();
  EXPECT_NEAR(start.x, 0, 0.05f);
  EXPECT_NEAR(start.z, 0, 0.05f);
  ASSERT_TRUE(driveTo({10, 0, 20}, 20));
  EXPECT_EQ(log->seen.front(), "truck:enter:Parking");
  // The zone starts at z = 18 and no corner of the truck is more than about 2.5 m from its centre,
  // so on entry the centre is already past 15.
  EXPECT_GT(truck->transform().position().z, 15);
  // Upright all the way.
  EXPECT_GT(truck->transform().up().y, 0.9f);
}

TEST_F(TruckKit, NoDriveInputWhileTheControlsObjectIsInactive) {
  frames(60);
  Vec3 start = truck->transform().position();
  // Axis, key and pedal are all applied while the object is off, so a single input path that
  // ignored it would move the truck.
  controls->setActive(false);
  engine.input().setAxis("Vertical", 1);
  engine.input().pressKey("W", true);
  driver->throttleDown();
  frames(120);
  Vec3 moved = truck->transform().position() - start;
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.02f);
  EXPECT_EQ(driver->throttle(), 0);

  // The axis and the W key are still held, so switching the object back on is enough to set off.
  controls->setActive(true);
  frames(120);
  EXPECT_GT(truck->transform().position().z - start.z, 2);
}

TEST_F(TruckKit, ButtonsAndKeysDriveAndBrakeStops) {
  frames(60);
  driver->throttleDown();
  frames(120);
  driver->throttleUp();
  float speed = driver->speed();
  EXPECT_GT(speed, 3);
  driver->brakeDown();
  // The brake stays down through three checks: stopped after 1.25 s, still held at 1.5 s,
  // reversing by 2.5 s. Changing one frame count shifts the later checks too.
  frames(75);
  EXPECT_LT(std::abs(driver->speed()), 0.2f) << "the Brake pedal stops the truck";
  frames(15);
  EXPECT_LT(std::abs(driver->speed()), 0.2f) << "and holds it a moment";
  frames(60);
  EXPECT_LT(driver->speed(), -0.3f) << "held on at a standstill, it reverses";
  // The pedal is released first, so that the standstill below is the work of Space alone.
  driver->brakeUp();
  engine.input().pressKey("Space", true);
  frames(60);
  EXPECT_LT(std::abs(driver->speed()), 0.2f);
  frames(120);
  EXPECT_LT(std::abs(driver->speed()), 0.2f) << "Space only brakes";
  engine.input().releaseKey("Space");
  engine.input().pressKey("S", true);  // reverse once stopped
  frames(90);
  EXPECT_LT(driver->speed(), -0.5f);
}

TEST_F(TruckKit, FrozenTruckStaysPutUnderFullThrottle) {
  frames(60);
  auto* rb = truck->getComponent<Rigidbody>();
  rb->setKinematic(true);
  // The position is taken after one frozen frame, because the comparison below is exact.
  frames(1);
  Vec3 at = truck->transform().position();
  driver->throttleDown();
  frames(60);
  EXPECT_EQ(truck->transform().position(), at);
  // The throttle was never released, so the truck must pull away without a new press.
  rb->setKinematic(false);
  frames(120);
  EXPECT_GT(truck->transform().position().z - at.z, 1);
}

TEST_F(TruckKit, VehicleCameraFollowsBehindAndAboveAndSurvivesReactivation) {
  GameObject& cam = engine.createObject("VehicleCamera");
  auto& follow = cam.addComponent<FollowCamera>();
  follow.target = truck;
  follow.distance = 8;
  follow.height = 4;
  driver->throttleDown();
  frames(120);
  // The truck drives on for two seconds without its camera, so the old camera position is far off
  // when it returns and one frame must be enough to correct it.
  cam.setActive(false);
  frames(120);
  cam.setActive(true);  // snaps back behind the truck, wherever it is now
  frames(1);
  Vec3 t = truck->transform().position();
  Vec3 c = cam.transform().position();
  EXPECT_NEAR(c.y - t.y, 4, 0.2f);
  EXPECT_NEAR(std::hypot(c.x - t.x, c.z - t.z), 8, 0.5f);
  EXPECT_LT(c.z, t.z);  // behind: the truck drives towards +z
  EXPECT_GT(dot(cam.transform().forward(), (t - c).normalized()), 0.99f);
}

// The camera went inside the silo and the other buildings behind the truck.
TEST_F(TruckKit, TheVehicleCameraStaysInFrontOfAWallBehindTheTruck) {
  // The wall's faces are at z = -4.75 and -5.25, while a camera 8 m behind the truck would sit
  // near z = -8, beyond it.
  box("Wall", {0, 4, -5}, {30, 12, 0.5f});
  GameObject& cam = engine.createObject("VehicleCamera");
  auto& follow = cam.addComponent<FollowCamera>();
  follow.target = truck;
  follow.distance = 8;
  follow.height = 4;
  // Without smoothing the camera takes its place at once, so a few frames are enough here and a
  // single one after the switch below.
  follow.smoothing = 0;
  follow.keepInFront = true;
  frames(3);
  Vec3 c = cam.transform().position();
  EXPECT_GT(c.z, -5 + 0.25f + 0.3f) << "in front of the wall, not in it or behind it";
  EXPECT_LT(c.z, 0) << "still behind the truck";
  EXPECT_GT(dot(cam.transform().forward(), (truck->transform().position() - c).normalized()),
            0.99f);
  follow.keepInFront = false;
  frames(1);
  EXPECT_LT(cam.transform().position().z, -5) << "without it: behind the wall";
}

TEST_F(TruckKit, TheVehicleCameraSwingsRoundWhileTheTruckBacksUp) {
  GameObject& cam = engine.createObject("VehicleCamera");
  auto& follow = cam.addComponent<FollowCamera>();
  follow.target = truck;
  follow.distance = 8;
  follow.height = 4;
  follow.swingWhenReversing = true;
  frames(60);
  EXPECT_LT(cam.transform().position().z, truck->transform().position().z) << "behind it";
  engine.input().setAxis("Vertical", -1);
  frames(240);
  // An assertion, because the camera's side means nothing unless the truck really is reversing.
  ASSERT_LT(driver->speed(), -1) << "backing up";
  EXPECT_GT(cam.transform().position().z, truck->transform().position().z)
      << "on the side it backs towards";
  engine.input().setAxis("Vertical", 0);
  engine.input().pressKey("Space", true);
  frames(240);
  EXPECT_LT(cam.transform().position().z, truck->transform().position().z) << "behind again";
}

// A crash into a wall shakes the camera behind the truck for a moment, and neither another camera
// nor what follows the truck without being a camera (its guiding arrow); a truck that creeps up
// to the wall shakes nothing.
TEST_F(TruckKit, ACrashShakesTheCameraFollowingTheTruckAndATouchDoesNot) {
  struct Case {
    float wallZ, throttle;
    bool shakes;
  };
  // The truck's nose is 2.25 m ahead of its centre and the wall's near face 0.5 m before wallZ.
  // That leaves 27.25 m to gather speed in the first case and 1.75 m at a crawl in the second.
  for (Case c : {Case{30, 1, true}, Case{4.5f, 0.15f, false}}) {
    SCOPED_TRACE(c.wallZ);
    GameObject& wall = box("Wall", {0, 1.5f, c.wallZ}, {20, 3, 1});
    auto& crash = truck->addComponent<CrashShake>();
    GameObject& behind = engine.createObject("VehicleCamera");
    behind.addComponent<Camera>();
    auto& follow = behind.addComponent<FollowCamera>();
    follow.target = truck;
    follow.smoothing = 0;
    GameObject& other = engine.createObject("OtherCamera");
    other.addComponent<Camera>();
    auto& elsewhere = other.addComponent<FollowCamera>();
    elsewhere.target = controls;
    GameObject& arrow = engine.createObject("Arrow");  // follows the truck, and is no camera
    auto& pointer = arrow.addComponent<FollowCamera>();
    pointer.target = truck;
    frames(30);
    engine.input().setAxis("Vertical", c.throttle);
    float largest = 0, others = 0;
    for (int f = 0; f < 240; ++f) {
      frames(1);
      // The peak is kept because the shake may be over before the run ends.
      largest = std::max(largest, follow.shakeOffset().length());
      others = std::max({others, elsewhere.shakeOffset().length(), pointer.shakeOffset().length()});
    }
    engine.input().setAxis("Vertical", 0);
    // Touching the wall puts the truck's centre at wallZ - 2.75, for example 27.25 for the wall at
    // 30; 4 leaves some slack.
    EXPECT_GT(truck->transform().position().z, c.wallZ - 4) << "it reached the wall";
    EXPECT_EQ(largest > 0.05f, c.shakes) << largest;
    EXPECT_EQ(others, 0);
    frames(60);  // longer than the shake lasts
    EXPECT_EQ(follow.shakeOffset(), Vec3{});
    Vec3 to = truck->transform().position() - behind.transform().position();
    EXPECT_NEAR(std::hypot(to.x, to.z), follow.distance, 0.3f) << "back where it follows";
    // Both cases share one truck, so the wall, the followers and the shake component must go, or
    // the next case would meet them again.
    for (GameObject* o : {&wall, &behind, &other, &arrow})
      engine.destroy(*o);
    engine.destroy(crash);
    truck->transform().setPosition({0, 1.2f, 0});
    truck->getComponent<Rigidbody>()->setVelocity({});
    frames(2);
  }
}

}  // namespace
}  // namespace hh::test
