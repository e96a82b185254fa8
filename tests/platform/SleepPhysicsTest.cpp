// Bodies that stand still sleep, and whatever would move them wakes them: the game moving,
// pushing or freeing them, another body, a collider coming, going or moving where they are.

#include <gmock/gmock.h>

#include <functional>

#include "PhysicsFixture.h"
#include "physics/MeshCollider.h"

namespace hh::test {
namespace {

TEST_F(PhysicsTest, AStillBodySleepsAndWhatWouldMoveItWakesIt) {
  struct Case {
    const char* what;
    std::function<void(GameObject& ball, GameObject& ground, GameObject& spare)> act;
    bool moves;  // false: it wakes where it stands
  };
  // Each case has its own ground, 100 m from the next; `spare` is a second ball or a trigger
  // standing aside.
  const Case cases[] = {
      {"teleported",
       [](GameObject& b, GameObject&, GameObject&) {
         b.transform().setPosition(b.transform().position() + Vec3{3, 0, 0});
       },
       true},
      {"given a velocity",
       [](GameObject& b, GameObject&, GameObject&) {
         b.getComponent<Rigidbody>()->setVelocity({2, 0, 0});
       },
       true},
      {"pushed",
       [](GameObject& b, GameObject&, GameObject&) {
         b.getComponent<Rigidbody>()->addForce({300, 0, 0});
       },
       true},
      {"hit by a body",
       [](GameObject&, GameObject&, GameObject& s) {
         s.getComponent<Rigidbody>()->setVelocity({8, 0, 0});
       },
       true},
      {"its ground gone",
       [](GameObject&, GameObject& g, GameObject&) {
         g.getComponent<BoxCollider>()->setEnabled(false);
       },
       true},
      {"its ground moved away",
       [](GameObject&, GameObject& g, GameObject&) {
         g.transform().setPosition(g.transform().position() + Vec3{0, 0, 50});
       },
       true},
      {"its gravity turned off",
       [](GameObject& b, GameObject&, GameObject&) {
         b.getComponent<Rigidbody>()->useGravity = false;
       },
       false},
  };
  std::vector<GameObject*> balls, grounds, spares;
  float x = 0;
  for (const Case& c : cases) {
    grounds.push_back(&box(std::string("Ground ") + c.what, {x, -0.5f, 0}, {20, 1, 20}));
    balls.push_back(&ball(std::string("Ball ") + c.what, {x, 0.5f, 0}));
    spares.push_back(&ball(std::string("Spare ") + c.what, {x - 4, 0.5f, 0}));
    x += 100;
  }
  steps(200);  // 4 s: settled, then still for more than 2 s
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(balls[i]->getComponent<Rigidbody>()->isSleeping()) << cases[i].what;
    EXPECT_NEAR(balls[i]->transform().position().y, 0.5f, 0.02f) << cases[i].what;
  }
  std::vector<Vec3> rest;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    rest.push_back(balls[i]->transform().position());
    cases[i].act(*balls[i], *grounds[i], *spares[i]);
  }
  steps(25);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const char* what = cases[i].what;
    Vec3 moved = balls[i]->transform().position() - rest[i];
    if (cases[i].moves) {
      EXPECT_GT(moved.length(), 0.3f) << what;
    } else {
      EXPECT_FALSE(balls[i]->getComponent<Rigidbody>()->isSleeping()) << what;
    }
  }
}

TEST_F(PhysicsTest, ASleepingBodyKeepsItsContactsAndTheTriggersItSitsIn) {
  GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& zone = box("Zone", {0, 1, 0}, {4, 4, 4}, true);
  GameObject& away = box("Away", {30, 1, 0}, {4, 4, 4}, true);
  GameObject& b = ball("Ball", {0, 0.5f, 0});
  ContactLog& log = logOn(zone, "z");
  ContactLog& late = logOn(away, "a");
  steps(200);
  ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
  log.seen.clear();
  steps(5);
  EXPECT_THAT(log.seen, testing::Each("z:stay:Ball"));
  EXPECT_EQ(log.seen.size(), 5u);
  EXPECT_TRUE(
      world.touching(*ground.getComponent<BoxCollider>(), *b.getComponent<SphereCollider>()));
  // A trigger the game moves onto the sleeper sees it enter; the one it left sees it leave.
  away.transform().setPosition({0, 1, 0});
  zone.transform().setPosition({30, 1, 0});
  steps(2);
  EXPECT_EQ(late.count("a:enter:Ball"), 1);
  EXPECT_EQ(log.count("z:exit:Ball"), 1);
}

TEST_F(PhysicsTest, AStillKinematicBodySleepsUntilTheGameMovesIt) {
  GameObject& car = ball("Car", {0, 0, 0}, false);
  auto& rb = *car.getComponent<Rigidbody>();
  rb.setKinematic(true);
  steps(200);
  ASSERT_TRUE(rb.isSleeping());
  rb.movePosition({1, 0, 0});
  steps(1);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_NEAR(car.transform().position().x, 1, 1e-4f);
  // Asleep again, it still stops a dynamic body thrown at it.
  steps(200);
  ASSERT_TRUE(rb.isSleeping());
  GameObject& thrown = ball("Thrown", {-4, 0, 0}, false);
  thrown.getComponent<Rigidbody>()->setVelocity({10, 0, 0});
  steps(50);
  EXPECT_LT(thrown.transform().position().x, 0);
}

TEST_F(PhysicsTest, AConvexBoxMeshRestsWhereItsHullDid) {
  // The hull's margin lies outside its corners: a 1 m box rests 0.04 m above its half height.
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = engine.createObject("Crate");
  crate.transform().setPosition({0, 2, 0});
  crate.transform().setLocalScale({2, 1, 3});
  crate.addComponent<MeshCollider>().setConvex(true);
  crate.addComponent<Rigidbody>();
  steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.54f, 0.01f);
  EXPECT_GT(crate.transform().up().y, 0.999f);
}

}  // namespace
}  // namespace hh::test
