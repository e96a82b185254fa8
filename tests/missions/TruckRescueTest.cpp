// The truck's rescue on the shipped Gameplay scene (horse level 2: the truck drives north from
// its start to the hitch bay in the depot), through the real frame loop: Go held on the pedals,
// the Rescue button tapped as a player taps it. And the led horse's (level 1), with the arrow
// that shows it the way.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/TimeCounter.h"
#include "kits/Joystick.h"
#include "kits/TruckController.h"
#include "missions/TruckRescue.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kGo = "Canvas/HUD/Controls/Drive/Throttle";
const char* const kBrake = "Canvas/HUD/Controls/Drive/Brake";
const char* const kRescue = "Canvas/HUD/Controls/Drive/Rescue";

class TruckRescueTest : public testing::Test {
 protected:
  TruckRescueTest() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
  }
  // Horse level 2, its truck moved 20 m further from the trailer depot and turned to face it:
  // a straight run north up to the hitch bay (which takes it only backed in).
  void SetUp() override {
    play(2);
    truck().setPosition({12, 1.1f, -72});
    truck().setRotation(Quat::euler({0, 0, 0}));
    runFor(0.5);
  }
  void play(int level) {
    engine.prefs().setInt("MHorse", 1);
    engine.prefs().setInt("HLevel", level);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    runFor(4.5);  // "Get ready", then the level's clock runs
  }
  void runFor(double seconds) {
    test::runFrames(engine, static_cast<int>(seconds / kFrame), kFrame);
  }
  GameObject& at(const std::string& path) { return *engine.findPath(path); }
  Button& button(const char* path) { return *at(path).getComponent<Button>(); }
  Transform& truck() { return at("Truck").transform(); }
  TruckRescue& rescue() { return *at("GameFlow").getComponent<TruckRescue>(); }
  int clock() { return at("Canvas/HUD/Timer").getComponent<TimeCounter>()->totalSeconds(); }
  // Go held until the truck has come up the road to `z`; then, with `brake`, Brake held until it
  // stands.
  void driveTo(float z, bool brake = true) {
    button(kGo).press();
    for (int i = 0; i < 1200 && truck().position().z < z; ++i)
      test::runFrames(engine, 1, kFrame);
    button(kGo).release();
    if (!brake) return;
    // Brake to a standstill and let go (held on, the pedal would reverse).
    button(kBrake).press();
    auto* drive = at("Truck").getComponent<TruckController>();
    for (int i = 0; i < 120 && std::abs(drive->speed()) > 0.05f; ++i)
      test::runFrames(engine, 1, kFrame);
    button(kBrake).release();
    runFor(1);
  }
  void layOnItsSide() {
    Vec3 p = truck().position();
    truck().setPosition({p.x + 0.5f, 1.2f, p.z});
    truck().setRotation(Quat::euler({0, 10, 90}));
  }
  bool upright() { return truck().up().y > 0.95f; }
  bool onTheGround() { return at("Truck").getComponent<TruckController>()->wheelsOnGround() >= 3; }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_F(TruckRescueTest, TheButtonPutsATruckOnItsSideBackOnItsWheelsForFiveSeconds) {
  driveTo(-60);
  runFor(1);
  float before = truck().position().z;
  layOnItsSide();
  runFor(0.5);
  ASSERT_FALSE(upright());
  int left = clock();
  EXPECT_TRUE(button(kRescue).click());
  runFor(1);
  EXPECT_TRUE(upright());
  EXPECT_TRUE(onTheGround());
  EXPECT_LE(truck().position().z, before + 0.5f) << "back where it stood, not further on";
  EXPECT_GT(truck().forward().z, 0.9f) << "facing along its way";
  EXPECT_EQ(clock(), left - 6) << "5 s for the rescue, 1 s gone by";
  EXPECT_TRUE(at("Canvas/HUD/RescueNotice").activeInHierarchy());

  // Pressed again where the rescue put it: nothing stacks, nothing more is taken.
  left = clock();
  button(kRescue).click();
  button(kRescue).click();
  runFor(1);
  EXPECT_EQ(clock(), left - 1);
  EXPECT_EQ(rescue().rescues(), 1);
  runFor(2);
  EXPECT_FALSE(at("Canvas/HUD/RescueNotice").activeInHierarchy());
}

TEST_F(TruckRescueTest, ATruckLeftOnItsSideIsRescuedByItselfAfterThreeSeconds) {
  driveTo(-62);
  runFor(1.5);
  layOnItsSide();
  runFor(2.5);
  EXPECT_FALSE(upright()) << "not before 3 s";
  EXPECT_EQ(rescue().rescues(), 0);
  runFor(1.5);
  EXPECT_EQ(rescue().rescues(), 1);
  EXPECT_TRUE(upright());
  EXPECT_TRUE(onTheGround());
}

// Tipped over right in front of the hitch bay, the truck is put back where it stood outside the
// bay, never into it: the hitch would take it as hitched.
TEST_F(TruckRescueTest, ARescueNeverPutsTheTruckIntoAZoneOrPastWhereItHadBeen) {
  GameObject& zone = at("Modes/HorseMode/Levels/Level2/Hitch");
  auto* box = zone.getComponent<BoxCollider>();
  float bayStart = zone.transform().position().z + box->center().z - box->size().z / 2;
  driveTo(bayStart - 25);  // it stops some 12 m before the bay
  float furthest = truck().position().z;
  // Stood on its wheels just outside the bay, its front 0.3 m from it, for a second.
  Vec3 p = truck().position();
  truck().setPosition({p.x, p.y, bayStart - 3.35f});
  runFor(1);
  ASSERT_TRUE(at("Canvas/HUD/Controls/Drive").activeInHierarchy()) << "not yet in the bay";
  layOnItsSide();
  runFor(0.2);
  ASSERT_TRUE(button(kRescue).click());
  runFor(1);
  EXPECT_TRUE(upright());
  EXPECT_LT(truck().position().z, bayStart - 3.5f) << "no part of it in the bay";
  EXPECT_LE(truck().position().z, furthest + 0.01f) << "back where it had stood";
  EXPECT_FALSE(engine.findPath("Modes/HorseMode/AfterHitch")->activeInHierarchy())
      << "the hitch was not done by the rescue";
}

// Fault mended: the place the truck was put back had been clear of traffic when it stood there,
// but a car crossing it at the moment of the rescue took the truck head on and failed the level.
// The rescue waits, uncharged, until the car has passed; a truck back on its wheels meanwhile
// asks nothing more.
TEST_F(TruckRescueTest, ARescueWaitsUntilNoCarIsPassingWhereItWouldPutTheTruck) {
  struct Case {
    const char* name;
    bool standsUpMeanwhile;
  };
  bool first = true;
  for (Case c : {Case{"on its side", false}, Case{"back on its wheels", true}}) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) SetUp();  // the level afresh
    driveTo(-60);
    runFor(1);
    Vec3 stood = truck().position();
    layOnItsSide();
    runFor(0.5);
    GameObject& car = engine.createObject("Car");
    car.setTag("traffic");
    car.transform().setPosition(stood + Vec3{0, 0, 3});
    int left = clock();
    button(kRescue).click();
    runFor(4);  // past the 3 s after which a truck on its side is rescued by itself
    EXPECT_FALSE(upright()) << "not put in the car's way";
    EXPECT_EQ(rescue().rescues(), 0);
    EXPECT_EQ(clock(), left - 4) << "nothing charged while it waits";
    if (c.standsUpMeanwhile) {
      truck().setPosition(stood + Vec3{-12, 0, 0});
      truck().setRotation(Quat::euler({0, 0, 0}));
      runFor(1);
    }
    car.transform().setPosition(stood + Vec3{0, 0, 60});
    runFor(1);
    EXPECT_EQ(rescue().rescues(), c.standsUpMeanwhile ? 0 : 1);
    EXPECT_TRUE(upright());
    if (!c.standsUpMeanwhile) {
      EXPECT_LT((truck().position() - stood).length(), 0.5f) << "where it had stood";
    }
    engine.destroy(car);
  }
}

TEST_F(TruckRescueTest, NoRescueOnceTheLevelIsDecided) {
  at("Canvas/HUD/Timer").getComponent<TimeCounter>()->StopTimer();
  runFor(1.5);
  ASSERT_TRUE(at("Canvas/TimeUpPanel").activeInHierarchy());
  layOnItsSide();
  button(kRescue).click();
  runFor(4);
  EXPECT_EQ(rescue().rescues(), 0) << "time is up: nothing is rescued";
}

class AnimalRescueTest : public TruckRescueTest {
 protected:
  void SetUp() override { play(1); }
  Transform& horse() { return at("Modes/HorseMode/LedHorse").transform(); }
  void walk(double seconds) {
    Joystick& stick = *at("Canvas/HUD/Controls/Horse/Stick").getComponent<Joystick>();
    stick.drag(0, stick.radius);
    runFor(seconds);
    stick.release();
    runFor(0.5);
  }
};

// The horse is put back where it last stood, never where it stood too near its goal, from up in
// the air by the button (R) and from below the world by itself; a second press right after the
// first does nothing. On the way the arrow over it points at the barn's goal.
TEST_F(AnimalRescueTest, TheLedHorseGoesBackWhereItStoodAndNeverNextToItsGoal) {
  test::drawFrames(engine);  // the arrow is only for the picture
  GameObject& goal = at("Modes/HorseMode/Levels/Level1/Farm");
  walk(1);
  GameObject& arrow = at("FootArrow/Pointer");
  ASSERT_TRUE(arrow.activeInHierarchy());
  Vec3 toGoal = goal.transform().position() - horse().position();
  toGoal.y = 0;
  EXPECT_GT(dot(arrow.transform().forward(), toGoal.normalized()), 0.99f);

  Vec3 stood = horse().position();
  horse().setPosition(stood + Vec3{4, 12, 4});  // thrown up in the air
  runFor(0.1);
  int left = clock();
  ASSERT_TRUE(button("Canvas/HUD/Controls/Horse/Rescue").click());
  runFor(0.5);
  EXPECT_LT((horse().position() - stood).length(), 0.3f);
  EXPECT_LE(clock(), left - 5);
  button("Canvas/HUD/Controls/Horse/Rescue").click();
  EXPECT_EQ(rescue().rescues(), 1) << "it cannot stack";

  // Stood a second 2 m short of the goal's box: too near to be kept.
  Vec3 goalAt = goal.transform().position();
  horse().setPosition({goalAt.x, stood.y, goalAt.z - 4.2f});
  runFor(1);
  ASSERT_FALSE(at("Modes/HorseMode/Levels/Level1/Farm/Delivered").activeSelf());
  horse().setPosition({goalAt.x, -30, goalAt.z});  // fell below the world
  runFor(0.2);
  EXPECT_EQ(rescue().rescues(), 2);
  EXPECT_LT((horse().position() - stood).length(), 0.3f);
  runFor(6);
  EXPECT_FALSE(at("Canvas/SuccessPanel").activeInHierarchy()) << "no delivery by a rescue";
}

// Thrown high into the air the horse has left the ground for good and is put back by itself
// after three seconds off it, before it lands; a hop that lands within them is left alone.
TEST_F(AnimalRescueTest, TheLedHorseOffTheGroundForGoodIsPutBackByItself) {
  walk(1);
  runFor(1);
  Vec3 stood = horse().position();
  auto* body = at("Modes/HorseMode/LedHorse").getComponent<Rigidbody>();
  struct Case {
    const char* what;
    float upward;  // m/s
    bool rescued;
  };
  const Case cases[] = {{"a hop", 4, false}, {"thrown high", 22, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int before = rescue().rescues();
    body->setVelocity({0, c.upward, 0});
    runFor(2.8);
    EXPECT_EQ(rescue().rescues(), before) << "not yet";
    runFor(0.5);
    EXPECT_EQ(rescue().rescues(), before + (c.rescued ? 1 : 0));
    if (c.rescued) {
      EXPECT_LT((horse().position() - stood).length(), 0.5f);
      EXPECT_LT(horse().position().y, stood.y + 0.3f) << "on the ground, not still in the air";
    }
    runFor(1);
  }
}

}  // namespace
}  // namespace hh
