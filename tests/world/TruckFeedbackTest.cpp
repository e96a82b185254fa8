// What the truck gives back to the player as it drives: dust behind its rear wheels off the
// road (only while it moves), and an engine note that rises with its speed.

#include "WorldFixture.h"
#include "audio/AudioSource.h"
#include "kits/TruckController.h"
#include "scene/ParticleEmitter.h"
#include "world/EnginePitch.h"

namespace hh::test {
namespace {

// A wide ground with a road along z from z = 20 on, and the truck standing on the grass at
// the origin, facing +z, with one dust emitter at its rear wheel.
constexpr const char* kTruckOnGrass = R"({ "objects": [
  { "name": "Ground", "components": [ { "type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400] } ] },
  { "name": "Road", "tag": "road", "position": [0, 0.01, 70], "scale": [8, 0.02, 100] },
  { "name": "Truck", "position": [0, 1.1, 0], "components": [
      { "type": "Rigidbody", "mass": 1500 },
      { "type": "BoxCollider", "center": [0, 0.1, 0.05], "size": [2.3, 1.7, 6.0] },
      { "type": "TruckController" },
      { "type": "AudioSource", "clip": "engine", "loop": true, "playOnAwake": true },
      { "type": "EnginePitch", "idlePitch": 0.8, "topPitch": 1.8, "topSpeed": 20 } ],
    "children": [
      { "name": "Dust", "position": [1, -1, -2.1], "components": [
          { "type": "ParticleEmitter", "rate": 30, "lifetime": 0.5 },
          { "type": "WheelDust", "minSpeed": 1.5 } ] } ] }
] })";

class TruckFeedbackTest : public WorldTest {
 protected:
  void SetUp() override {
    drawFrames(engine);  // the dust is only for the picture
    load(kTruckOnGrass);
    steps(50);  // settle on the suspension
  }
  TruckController& truck() { return get<TruckController>("Truck"); }
  ParticleEmitter& dust() { return get<ParticleEmitter>("Truck/Dust"); }
  float pitch() { return get<AudioSource>("Truck").pitch; }
  // Drives on full throttle until the truck's rear reaches `z`.
  void driveUntil(float z) {
    truck().throttleDown();
    for (int i = 0; i < 600 && at("Truck/Dust").transform().position().z < z; ++i)
      steps(1);
  }
};

TEST_F(TruckFeedbackTest, DustRisesOnlyBehindAMovingTruckOffTheRoad) {
  steps(30);
  EXPECT_TRUE(dust().particles().empty()) << "standing still";
  EXPECT_FLOAT_EQ(pitch(), 0.8f) << "the engine idles";

  driveUntil(12);
  EXPECT_GT(truck().speed(), 3);
  EXPECT_TRUE(dust().emitting) << "on the grass";
  EXPECT_GT(dust().particles().size(), 3u);

  driveUntil(30);  // onto the road: the dust behind dies away
  steps(30);
  EXPECT_FALSE(dust().emitting) << "on the road";
  EXPECT_TRUE(dust().particles().empty());

  at("Road").setActive(false);  // the stretch it was on is gone: grass again
  steps(2);
  EXPECT_TRUE(dust().emitting) << "the road taken away";
}

TEST_F(TruckFeedbackTest, TheEnginesNoteRisesWithTheSpeedAndFallsWhenItBrakes) {
  truck().throttleDown();
  float last = pitch(), lastSpeed = truck().speed();
  for (int i = 0; i < 5; ++i) {
    steps(25);
    EXPECT_GT(truck().speed(), lastSpeed);
    EXPECT_GT(pitch(), last) << "faster, higher";
    last = pitch();
    lastSpeed = truck().speed();
  }
  EXPECT_NEAR(pitch(), get<EnginePitch>("Truck").pitchAt(truck().speed()), 1e-5f);
  truck().throttleUp();
  truck().brakeDown();  // held on past the stop it would reverse: let go once it stands
  for (int i = 0; i < 150 && truck().speed() > 0.05f; ++i)
    steps(1);
  truck().brakeUp();
  steps(10);
  EXPECT_NEAR(truck().speed(), 0, 0.2f);
  EXPECT_NEAR(pitch(), 0.8f, 0.01f) << "back to idle";
  EXPECT_FLOAT_EQ(get<EnginePitch>("Truck").pitchAt(-40), 1.8f) << "capped, in reverse too";
}

}  // namespace
}  // namespace hh::test
