// Contact notifications: triggers, collisions, who hears them, and membership changes.

#include <gmock/gmock.h>

#include <functional>

#include "PhysicsFixture.h"

namespace hh::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A ball glides at constant speed through a 2 m trigger box; where the recorder sits and
// whether it is enabled must not change what it hears.
struct PassCase {
  const char* name;
  bool logOnZone;  // else on the ball
  bool logDisabled;
};

class TriggerPass : public PhysicsTest, public testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPass, OneEnterOneStayPerStepOneExit) {
  const PassCase& c = GetParam();
  GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& b = ball("Ball", {-3, 0, 0}, false);
  b.getComponent<Rigidbody>()->setVelocity({5, 0, 0});  // 0.1 m a step
  ContactLog& log = logOn(c.logOnZone ? zone : b, "l");
  if (c.logDisabled) log.setEnabled(false);
  std::string other = c.logOnZone ? "Ball" : "Zone";

  steps(120);  // 12 m: through the zone and out

  ASSERT_FALSE(log.seen.empty());
  EXPECT_EQ(log.seen.front(), "l:enter:" + other);
  EXPECT_EQ(log.seen.back(), "l:exit:" + other);
  EXPECT_EQ(log.count("l:enter:" + other), 1);
  EXPECT_EQ(log.count("l:exit:" + other), 1);
  // Inside while the sphere (radius 0.5) overlaps [-1, 1]: about 3 m, i.e. ~30 steps.
  int stays = log.count("l:stay:" + other);
  EXPECT_GE(stays, 27);
  EXPECT_LE(stays, 32);
}

INSTANTIATE_TEST_SUITE_P(Recorders, TriggerPass,
                         testing::Values(PassCase{"OnZone", true, false},
                                         PassCase{"OnBody", false, false},
                                         PassCase{"DisabledOnZone", true, true},
                                         PassCase{"DisabledOnBody", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, NoStayWhileTimeIsStoppedAndStaysResumeAfter) {
  box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& b = ball("Ball", {0, 0, 0}, false);
  ContactLog& log = logOn(b, "b");
  steps(3);
  EXPECT_THAT(log.seen, ElementsAre("b:enter:Zone", "b:stay:Zone", "b:stay:Zone"));
  log.seen.clear();
  engine.setTimeScale(0);
  steps(10);
  EXPECT_THAT(log.seen, IsEmpty());
  engine.setTimeScale(1);
  steps(1);
  EXPECT_THAT(log.seen, ElementsAre("b:stay:Zone"));
}

TEST_F(PhysicsTest, ChildColliderOfBodyReportsToItselfAndTheBodyObject) {
  box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& animal = engine.createObject("Animal");
  animal.transform().setPosition({0, 0, 0});
  auto& rb = animal.addComponent<Rigidbody>();
  rb.useGravity = false;
  GameObject& part = box("Leg", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, &animal);
  part.setTag("animal");
  ContactLog& onBody = logOn(animal, "body");
  ContactLog& onPart = logOn(part, "part");
  steps(1);
  EXPECT_THAT(onBody.seen, ElementsAre("body:enter:Zone"));
  EXPECT_THAT(onPart.seen, ElementsAre("part:enter:Zone"));
  auto* legCollider = part.getComponent<BoxCollider>();
  EXPECT_EQ(legCollider->attachedRigidbody(), &rb);
}

TEST_F(PhysicsTest, SolidCollisionGivesOneEnterWithTheOtherTag) {
  GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.setTag("Fail");
  GameObject& b = ball("Ball", {0, 2, 0});
  ContactLog& onBall = logOn(b, "ball");
  ContactLog& onGround = logOn(ground, "ground");
  steps(150);  // falls, lands, rests
  EXPECT_THAT(onBall.seen, ElementsAre("ball:hit:Ground:Fail"));
  EXPECT_THAT(onGround.seen, ElementsAre("ground:hit:Ball:Untagged"));
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

// Colliders without a body are left alone between steps; the game moving one must still
// count, and a trigger riding on a body must still meet a trigger standing on its own.
TEST_F(PhysicsTest, AColliderMovedByTheGameMeetsBodiesWhereItNowIs) {
  GameObject& zone = box("Zone", {50, 0, 0}, {2, 2, 2}, true);
  GameObject& wall = box("Wall", {60, 0, 0}, {1, 4, 4});
  GameObject& b = ball("Ball", {0, 0, 0}, false);
  ContactLog& log = logOn(b, "b");
  steps(2);
  EXPECT_THAT(log.seen, IsEmpty());
  zone.transform().setPosition({0, 0, 0});
  steps(1);
  EXPECT_THAT(log.seen, ElementsAre("b:enter:Zone"));

  wall.transform().setPosition({1.2f, 0, 0});
  b.getComponent<Rigidbody>()->setVelocity({5, 0, 0});
  steps(30);
  EXPECT_EQ(log.count("b:hit:Wall:Untagged"), 1);
  EXPECT_LT(b.transform().position().x, 0.75f) << "the wall stops the ball where it now stands";
}

// A step looks only at the colliders whose placement changed; every way the game changes one
// must count, long after the scene was built (the steps that follow a change to the hierarchy
// look at every collider anyway).
TEST_F(PhysicsTest, AColliderIsFoundWhereItNowStandsHoweverItWasMoved) {
  struct Case {
    const char* what;
    std::function<void(GameObject& wall, GameObject& parent, GameObject& grand)> move;
  };
  // Each wall stands at x = 0 under its own parent and grandparent, 20 m from the next, and
  // is moved 5 m along z.
  const Case cases[] = {
      {"itself",
       [](GameObject& w, GameObject&, GameObject&) {
         w.transform().setLocalPosition({0, 0, 5});
       }},
      {"its parent",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().setLocalPosition({0, 0, 5});
       }},
      {"its grandparent, turned and moved",
       [](GameObject&, GameObject&, GameObject& g) {
         g.transform().setLocalEulerAngles({0, 180, 0});
         g.transform().setPosition(g.transform().position() + Vec3{0, 0, 5});
       }},
      {"its parent, after only the parent was read",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().setLocalPosition({0, 0, 1});
         (void)p.transform().position();
         p.transform().setLocalPosition({0, 0, 5});
       }},
  };
  std::vector<GameObject*> walls, parents, grands;
  float x = 0;
  for (const Case& c : cases) {
    GameObject& g = engine.createObject(std::string("Grand ") + c.what);
    g.transform().setPosition({x, 0, 0});
    GameObject& p = engine.createObject(std::string("Parent ") + c.what, &g);
    walls.push_back(&box(std::string("Wall ") + c.what, {x, 0, 0}, {1, 1, 1}, false, &p));
    parents.push_back(&p);
    grands.push_back(&g);
    x += 20;
  }
  steps(3);
  auto hitAt = [&](float wallX, float z) {
    return world.raycast({wallX, 5, z}, {wallX, -5, z}).has_value();
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cases[i].move(*walls[i], *parents[i], *grands[i]);
    steps(1);
    float wallX = 20.0f * static_cast<float>(i);
    EXPECT_TRUE(hitAt(wallX, 5)) << cases[i].what;
    EXPECT_FALSE(hitAt(wallX, 0)) << cases[i].what;
  }

  // A solid child of a body, moved on the body: the body's shape follows.
  GameObject& cart = ball("Cart", {100, 0, 0}, false);
  cart.getComponent<Rigidbody>()->setKinematic(true);
  GameObject& bumper = box("Bumper", {100, 0, 0}, {1, 1, 1}, false, &cart);
  steps(3);
  bumper.transform().setLocalPosition({0, 0, 5});
  steps(1);
  EXPECT_TRUE(hitAt(100, 5));
}

TEST_F(PhysicsTest, ATriggerOnABodyMeetsAStandingTrigger) {
  GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& b = ball("Ball", {-4, 0, 0}, false);
  box("Sensor", {-4, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &b);
  ContactLog& log = logOn(zone, "z");
  b.getComponent<Rigidbody>()->setVelocity({5, 0, 0});
  steps(60);
  EXPECT_EQ(log.count("z:enter:Sensor"), 1);
  EXPECT_EQ(log.count("z:exit:Sensor"), 1);
}

TEST_F(PhysicsTest, TwoStaticCollidersNeverTouch) {
  GameObject& a = box("A", {0, 0, 0}, {2, 2, 2}, true);
  box("B", {0.5f, 0, 0}, {2, 2, 2});
  ContactLog& log = logOn(a, "a");
  steps(5);
  EXPECT_THAT(log.seen, IsEmpty());
}

struct LeaveCase {
  const char* name;
  void (*leave)(Engine&, GameObject& ball);
};

class LeavingInsideTrigger : public PhysicsTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingInsideTrigger, EndsThePairWithoutExit) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& b = ball("Ball", {0, 0, 0}, false);
  ContactLog& onZone = logOn(zone, "z");
  steps(2);
  ASSERT_THAT(onZone.seen, ElementsAre("z:enter:Ball", "z:stay:Ball"));
  onZone.seen.clear();
  GetParam().leave(engine, b);
  steps(5);
  // A destroy takes effect at the end of its frame, so one more stay may come first.
  EXPECT_EQ(onZone.count("z:exit:Ball"), 0);
  EXPECT_LE(onZone.seen.size(), 1u);
  EXPECT_THAT(world.contacts(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingInsideTrigger,
    testing::Values(LeaveCase{"Deactivated", [](Engine&, GameObject& b) { b.setActive(false); }},
                    LeaveCase{"ColliderDisabled",
                              [](Engine&, GameObject& b) {
                                b.getComponent<SphereCollider>()->setEnabled(false);
                              }},
                    LeaveCase{"Destroyed", [](Engine& e, GameObject& b) { e.destroy(b); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ReactivatedColliderEntersAgain) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& b = ball("Ball", {0, 0, 0}, false);
  ContactLog& onZone = logOn(zone, "z");
  steps(1);
  b.setActive(false);
  steps(1);
  b.setActive(true);
  steps(1);
  EXPECT_THAT(onZone.seen, ElementsAre("z:enter:Ball", "z:enter:Ball"));
}

TEST_F(PhysicsTest, ColliderAddedAtRunTimeJoinsAtTheNextStep) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  ContactLog& onZone = logOn(zone, "z");
  GameObject& b = engine.createObject("Late");
  b.addComponent<Rigidbody>().useGravity = false;
  steps(2);
  auto& c = b.addComponent<SphereCollider>();
  EXPECT_FALSE(c.inWorld());
  steps(1);
  EXPECT_TRUE(c.inWorld());
  EXPECT_THAT(onZone.seen, ElementsAre("z:enter:Late"));
}

TEST_F(PhysicsTest, HandlerThatDeactivatesTheOtherSideStopsFurtherNotifications) {
  // The zone's handler takes the ball out of the world on enter; nothing may follow.
  struct Remover : ContactLog {
    void onTriggerEnter(Collider& o) override {
      ContactLog::onTriggerEnter(o);
      o.gameObject().setActive(false);
    }
    static void bind(TypeBuilder<Remover>&) {}
  };
  if (!TypeRegistry::global().find("Remover")) {
    TypeRegistry::global().add<Remover>("Remover", "Behaviour");
  }
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone.addComponent<Remover>().label = "z";
  GameObject& b = ball("Ball", {0, 0, 0}, false);
  ContactLog& onBall = logOn(b, "b");
  steps(3);
  EXPECT_THAT(onBall.seen, IsEmpty());
  EXPECT_FALSE(b.activeSelf());
}

}  // namespace
}  // namespace hh::test
