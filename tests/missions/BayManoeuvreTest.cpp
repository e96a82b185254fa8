// The manoeuvres a bay asks for (TruckZone: inside its lines, lined up, backed in, nearly
// still, the tow ball at the trailer's hitch) on a small yard: the gauge fills and the truck is
// held only once every one is met, and the bay's marker shows when the truck is lined up.

#include <gtest/gtest.h>

#include <string>

#include "MissionFixture.h"
#include "TruckHud.h"
#include "flow/LevelOutcome.h"
#include "missions/TruckZone.h"
#include "physics/Rigidbody.h"
#include "scene/MeshRenderer.h"
#include "ui/Image.h"

namespace hh::test {
namespace {

// A bay 5 m wide and 10 m long at the origin, its way in (+z) pointing north, that takes the
// truck only backed in; a hitch bay at x = 60 whose trailer's hitch stands at z = -3. The truck
// (2 m by 4 m, its tow ball 2.5 m behind its middle) waits far off.
const std::string kYard = R"({ "objects": [
  )" + truckHud() + R"(,
  { "name": "Bay", "tag": "parking",
    "components": [{ "type": "BoxCollider", "size": [5, 4, 10], "isTrigger": true },
                   { "type": "TruckZone", "insideLines": true, "lineUp": 10, "reverseIn": true,
                     "stillBelow": 0.5 }],
    "children": [{ "name": "Done", "active": false }, { "name": "Todo" },
                 { "name": "Marker", "components": [{ "type": "MeshRenderer", "color": [0, 0, 1] }] }] },
  { "name": "Hitch", "tag": "Anim", "position": [60, 0, 0],
    "components": [{ "type": "BoxCollider", "size": [5, 4, 10], "isTrigger": true },
                   { "type": "TruckZone", "hitchPoint": "Hitch/Point", "hitchTolerance": 0.5 }],
    "children": [{ "name": "Point", "position": [0, 0, -3] },
                 { "name": "Marker", "components": [{ "type": "MeshRenderer", "color": [0, 0, 1] }] }] },
  { "name": "Truck", "tag": "Player", "position": [0, 0, -60],
    "components": [
      { "type": "Rigidbody", "useGravity": false },
      { "type": "BoxCollider", "size": [2, 2, 4] },
      { "type": "playerscript", )" +
                          kTruckHudFields + R"( }],
    "children": [{ "name": "Body", "children": [{ "name": "Hitch", "children": [
      { "name": "TowBall", "position": [0, 0, -2.5] }, { "name": "Trailer", "active": false }] }] }] }
] })";

struct Pose {
  const char* name;
  const char* bay;
  Vec3 position;
  float yaw;      // degrees
  Vec3 velocity;  // held every step
  bool takes;     // the gauge fills and the truck is held
  bool linedUp;   // the marker shows lined up
};

void PrintTo(const Pose& p, std::ostream* os) {
  *os << p.name;
}

class BayManoeuvre : public MissionTest, public testing::WithParamInterface<Pose> {
 protected:
  void SetUp() override {
    LevelOutcome::instance = nullptr;
    play("MDog", "DogLevel", 2);
    load(kYard);
    steps(1);
  }
};

TEST_P(BayManoeuvre, TheGaugeFillsOnlyOnceEveryConditionIsMet) {
  const Pose& p = GetParam();
  GameObject& truck = at("Truck");
  truck.transform().setPosition(p.position);
  truck.transform().setRotation(Quat::euler({0, p.yaw, 0}));
  Color rest = get<MeshRenderer>(std::string(p.bay) + "/Marker").color();
  for (int i = 0; i < 20; ++i) {
    if (!get<Rigidbody>("Truck").isKinematic()) get<Rigidbody>("Truck").setVelocity(p.velocity);
    steps(1);
  }
  float gauge = get<Image>("HUD/Fill").fillAmount();
  if (p.takes) {
    EXPECT_GT(gauge, 0.05f) << "the gauge stands";
    EXPECT_TRUE(get<Rigidbody>("Truck").isKinematic()) << "the truck is not held";
    EXPECT_FALSE(active("HUD/TruckControls"));
  } else {
    EXPECT_EQ(gauge, 0.0f) << "the gauge filled";
    EXPECT_FALSE(get<Rigidbody>("Truck").isKinematic()) << "the bay held the truck";
    EXPECT_TRUE(active("HUD/TruckControls")) << "the truck lost its pedals";
  }
  Color shown = get<MeshRenderer>(std::string(p.bay) + "/Marker").color();
  Color green = get<TruckZone>(p.bay).linedUpColor;
  if (p.linedUp) {
    EXPECT_EQ(shown.g, green.g) << "the marker does not show the truck lined up";
  } else {
    EXPECT_EQ(shown.b, rest.b) << "the marker shows lined up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Yard, BayManoeuvre,
    testing::Values(Pose{"BackedInStill", "Bay", {0, 0, 0}, 180, {}, true, true},
                    Pose{"BackedInSixDegreesOff", "Bay", {0, 0, 1}, 186, {}, true, true},
                    Pose{"DrivenInNoseFirst", "Bay", {0, 0, 0}, 0, {}, false, false},
                    Pose{"FifteenDegreesOff", "Bay", {0, 0, 0}, 195, {}, false, false},
                    Pose{"OverTheSideLine", "Bay", {1.8f, 0, 0}, 180, {}, false, false},
                    Pose{"OverTheEndLine", "Bay", {0, 0, 3.5f}, 180, {}, false, false},
                    Pose{"StillRolling", "Bay", {0, 0, 0}, 180, {0, 0, 0.01f}, true, true},
                    Pose{"Rolling", "Bay", {0, 0, 0}, 180, {0, 0, 1.5f}, false, true},
                    Pose{"TowBallOnTheHitch", "Hitch", {60, 0, -0.6f}, 0, {}, true, true},
                    Pose{"TowBallAMetreOff", "Hitch", {60, 0, 0.5f}, 0, {}, false, false},
                    Pose{"TowBallBesideTheHitch", "Hitch", {60.8f, 0, -0.5f}, 0, {}, false, false}),
    [](const testing::TestParamInfo<Pose>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hh::test
