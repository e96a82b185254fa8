// The models' motion: an animal's legs walk with the distance it covers and rest when it stands,
// its clips show as poses, and a vehicle's wheels roll with the distance driven.

#include "WorldFixture.h"
#include "scene/Animation.h"
#include "scene/Animator.h"
#include "scene/MeshRenderer.h"
#include "scene/Model.h"
#include "world/Gait.h"
#include "world/VehicleModel.h"

namespace hh::test {
namespace {

class ModelMotionTest : public WorldTest {
 protected:
  ModelMotionTest() {
    ModelLibrary::global().setFolder(HH_GAME_DATA_DIR "/models");
    drawFrames(engine);  // a model's pose is only for the picture
  }

  // The extra rotation the model's part `name` wears now.
  Quat pose(const std::string& path, const std::string& part) {
    auto& r = get<MeshRenderer>(path);
    return r.partRotation(r.model()->find(part));
  }
  // Moves `path` by `step` before each of `n` frames of 0.02 s.
  void walk(const std::string& path, Vec3 step, int n) {
    for (int i = 0; i < n; ++i) {
      Transform& t = at(path).transform();
      t.setPosition(t.position() + step);
      steps(1);
    }
  }
};

bool rest(Quat q) {
  return std::abs(q.w) > 0.99999f;
}

constexpr const char* kAnimals = R"({ "objects": [
  { "name": "Walker", "components": [ { "type": "Animation" } ], "children": [
      { "name": "Model", "components": [ { "type": "MeshRenderer", "model": "horse" },
                                         { "type": "Gait" } ] } ] },
  { "name": "Stander", "position": [5, 0, 0], "children": [
      { "name": "Model", "components": [ { "type": "MeshRenderer", "model": "horse" },
                                         { "type": "Gait" } ] } ] }
] })";

TEST_F(ModelMotionTest, AWalkingAnimalsLegsSwingAndAStandingOnesRest) {
  load(kAnimals);
  steps(1);
  std::vector<float> swings;
  for (int i = 0; i < 20; ++i) {
    walk("Walker", {0, 0, 0.05f}, 1);  // 2.5 m/s
    swings.push_back(pose("Walker/Model", "LegFL").x);
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR", "Head"})
      EXPECT_TRUE(rest(pose("Stander/Model", leg))) << leg;
  }
  auto [low, high] = std::minmax_element(swings.begin(), swings.end());
  EXPECT_GT(*high - *low, 0.2f) << "the foreleg swings back and forth";
  // Diagonal pairs: the left foreleg moves with the right hind leg, against the right foreleg.
  EXPECT_NEAR(pose("Walker/Model", "LegFL").x, pose("Walker/Model", "LegBR").x, 1e-5f);
  EXPECT_NEAR(pose("Walker/Model", "LegFL").x, -pose("Walker/Model", "LegFR").x, 1e-5f);

  // The cycle follows the distance: twice the speed, twice the phase per frame.
  auto& gait = get<Gait>("Walker/Model");
  auto advance = [&](float metres) {
    float before = gait.phase();
    walk("Walker", {0, 0, metres}, 1);
    float d = gait.phase() - before;
    return d < 0 ? d + 2 * 3.14159265f : d;
  };
  float slow = advance(0.02f), fast = advance(0.04f);
  EXPECT_GT(slow, 0);
  EXPECT_NEAR(fast, 2 * slow, 1e-3f);

  steps(60);  // it stops: the legs settle and stay
  for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
    EXPECT_TRUE(rest(pose("Walker/Model", leg))) << leg;
}

TEST_F(ModelMotionTest, UpRearsTheBodyAndKickSwingsTheHindLegsOnce) {
  load(kAnimals);
  steps(1);
  auto& clip = get<Animation>("Walker");
  clip.play("Up");
  steps(25);
  EXPECT_FALSE(rest(pose("Walker/Model", "Body"))) << "reared";
  EXPECT_FALSE(rest(pose("Walker/Model", "LegFL"))) << "forelegs folded";
  EXPECT_TRUE(rest(pose("Walker/Model", "LegBL"))) << "standing on the hind legs";
  clip.play("Kick");
  steps(15);
  EXPECT_FALSE(rest(pose("Walker/Model", "LegBL"))) << "mid-kick";
  EXPECT_TRUE(rest(pose("Walker/Model", "LegFL")));
  steps(30);
  EXPECT_TRUE(rest(pose("Walker/Model", "LegBL"))) << "the kick is over";
}

TEST_F(ModelMotionTest, WheelsRollWithTheDistanceDrivenAndTheTailgateOpensWhenTold) {
  load(R"({ "objects": [
    { "name": "Truck", "rotation": [0, 90, 0], "children": [
        { "name": "Body", "components": [
            { "type": "MeshRenderer", "model": "truck" },
            { "type": "VehicleModel", "wheelRadius": 0.5, "tailgate": "Truck/Body/Tailgate" } ],
          "children": [ { "name": "Tailgate", "components": [ { "type": "Animator", "enabled": false } ] } ] } ] }
  ] })");
  steps(1);
  auto& model = get<VehicleModel>("Truck/Body");
  // A quarter of the wheel's round (pi/4 m at radius 0.5) along the truck's forward (+x here),
  // in uneven steps: a quarter turn.
  for (float step : {0.3f, 0.1f, 0.2f})
    walk("Truck", {step * 3.14159265f / 4 / 0.6f, 0, 0}, 1);
  EXPECT_NEAR(model.rolled(), 90, 0.05f);
  Quat wheel = pose("Truck/Body", "WheelBL");
  Quat quarter = Quat::axisAngle(Vec3::right(), 90);
  EXPECT_NEAR(std::abs(wheel.x * quarter.x + wheel.w * quarter.w), 1, 1e-4f);
  walk("Truck", {0, 0, 1}, 5);  // sideways: no roll
  EXPECT_NEAR(model.rolled(), 90, 0.05f);
  walk("Truck", {-3.14159265f / 8, 0, 0}, 1);  // backwards, an eighth of a round
  EXPECT_NEAR(model.rolled(), 45, 0.05f);

  EXPECT_TRUE(rest(pose("Truck/Body", "Tailgate")));
  get<Animator>("Truck/Body/Tailgate").setEnabled(true);
  steps(30);
  EXPECT_NEAR(model.tailgateOpen(), 1, 1e-6f);
  EXPECT_FALSE(rest(pose("Truck/Body", "Tailgate")));
  get<Animator>("Truck/Body/Tailgate").setEnabled(false);
  steps(30);
  EXPECT_TRUE(rest(pose("Truck/Body", "Tailgate")));
}

}  // namespace
}  // namespace hh::test
