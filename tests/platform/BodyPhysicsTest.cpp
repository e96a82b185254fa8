// Rigid bodies: kinematic freeze and release, teleports, re-parenting, determinism.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "PhysicsFixture.h"

namespace hh::test {
namespace {

TEST_F(PhysicsTest, KinematicBodyHoldsUnderGravityAndImpactThenFallsWhenReleased) {
  GameObject& held = ball("Held", {0, 5, 0});
  auto& rb = *held.getComponent<Rigidbody>();
  rb.setKinematic(true);
  GameObject& hammer = ball("Hammer", {-4, 5, 0}, false);
  hammer.getComponent<Rigidbody>()->setVelocity({10, 0, 0});
  // At 0.02 s a step the hammer covers 0.2 m, so the two spheres of radius 0.5 meet after 3 m,
  // about 15 steps. With nothing to hit it would be at x = 6 after 50.
  steps(50);
  EXPECT_EQ(held.transform().position(), (Vec3{0, 5, 0}));
  EXPECT_LT(hammer.transform().position().x, -0.9f);  // bounced off the frozen body

  rb.setKinematic(false);
  steps(25);
  EXPECT_LT(held.transform().position().y, 4.0f);
  EXPECT_LT(rb.velocity().y, -1.0f);

  rb.setKinematic(true);  // freezing again mid-fall stops it dead
  steps(1);
  // The reference is read one step after the freeze, so the 20 steps that follow must not move the
  // body by even one bit.
  Vec3 frozen = held.transform().position();
  steps(20);
  EXPECT_EQ(held.transform().position(), frozen);
  EXPECT_EQ(rb.velocity(), Vec3{});
}

TEST_F(PhysicsTest, KinematicBodyStillTouchesTriggersAndStaticColliders) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& truck = ball("Truck", {0, 0, 0});
  truck.getComponent<Rigidbody>()->setKinematic(true);
  ContactLog& log = logOn(zone, "z");
  steps(3);
  // The first step of an overlap gives the enter, and stays start with the second.
  EXPECT_THAT(log.seen, testing::ElementsAre("z:enter:Truck", "z:stay:Truck", "z:stay:Truck"));
}

TEST_F(PhysicsTest, WritingTheTransformTeleportsTheBody) {
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  GameObject& b = ball("Ball", {0, 0.5f, 0});
  steps(10);
  // The ground reaches 50 m each way from the origin, so the ball still has floor under it here.
  // If the body kept its own placement, the next step would put the ball back near x = 0.
  b.transform().setPosition({30, 0.5f, 30});
  steps(10);
  Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 30, 0.01f);
  EXPECT_NEAR(p.z, 30, 0.01f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f);  // on the ground, not fallen through
}

TEST_F(PhysicsTest, MovingTheParentOfABodyTeleportsIt) {
  GameObject& holder = engine.createObject("Holder");
  GameObject& b = ball("Ball", {0, 0, 0}, false);
  b.setParent(&holder);
  steps(2);
  // Only the parent's transform is written. The ball's local position stays the same, so the body
  // has to notice that its world placement changed.
  holder.transform().setPosition({0, 0, 50});
  steps(1);
  EXPECT_NEAR(b.transform().position().z, 50, 1e-3f);
}

TEST_F(PhysicsTest, ColliderReparentedUnderABodyMovesWithIt) {
  GameObject& zone = box("Zone", {0, 0, 20}, {4, 4, 4}, true);
  ContactLog& log = logOn(zone, "z");
  GameObject& truck = ball("Truck", {0, 0, 0}, false);
  GameObject& trailer = box("Trailer", {0, 0, -2}, {1, 1, 1});
  // These steps let the trailer join the world as a collider of its own before it changes owner.
  steps(2);
  trailer.setParent(&truck);  // keeps its world placement, becomes part of the truck
  steps(1);
  EXPECT_EQ(trailer.getComponent<BoxCollider>()->attachedRigidbody(),
            truck.getComponent<Rigidbody>());
  truck.getComponent<Rigidbody>()->setVelocity({0, 0, 10});
  // At 0.2 m a step the truck ends near z = 40 and the trailer near 38, while the zone spans 18 to
  // 22.
  steps(200);  // well past the zone
  EXPECT_EQ(log.count("z:enter:Trailer"), 1);
  EXPECT_EQ(log.count("z:exit:Trailer"), 1);
  EXPECT_NEAR(trailer.transform().position().z - truck.transform().position().z, -2, 1e-3f);
}

TEST_F(PhysicsTest, MovePositionCarriesAKinematicBodyAndComposesWithinAStep) {
  GameObject& car = ball("Car", {0, 0, 0});
  auto& rb = *car.getComponent<Rigidbody>();
  rb.setKinematic(true);
  steps(1);
  rb.movePosition(rb.position() + Vec3{1, 0, 0});
  // This call must already see the first move in position(). If it read the placement of the last
  // step, both calls would aim at x = 1.
  rb.movePosition(rb.position() + Vec3{1, 0, 0});
  steps(1);
  EXPECT_NEAR(car.transform().position().x, 2, 1e-4f);
}

TEST_F(PhysicsTest, BadShapeDataIsReportedAndKeptSafe) {
  GameObject& o = box("Flat", {0, 0, 0}, {-1, 0, 2});
  ball("Ball", {0, 2, 0});
  steps(5);
  EXPECT_TRUE(o.getComponent<BoxCollider>()->inWorld());
  bool reported = false;
  for (const LogLine& l : Log::drain()) {
    reported |= l.error && l.text.find("Flat") != std::string::npos &&
                l.text.find("positive size") != std::string::npos;
  }
  EXPECT_TRUE(reported);
  auto& rb = o.addComponent<Rigidbody>();
  EXPECT_THROW(rb.setMass(-1), FieldError);
  // NaN compares false with every number, so a plain test for a negative mass would let it
  // through.
  EXPECT_THROW(rb.setMass(std::nanf("")), FieldError);
  // A refused write leaves the mass as it was.
  EXPECT_EQ(rb.mass(), 1);
}

// The same inputs give the same placements, bit for bit, in a fresh engine.
TEST(PhysicsDeterminism, ThousandStepsRepeatExactly) {
  // Each run builds its own engine and world, so the second inherits no simulation state from the
  // first.
  auto run = [] {
    Engine engine(makeMemoryPreferences());
    PhysicsWorld world(engine);
    GameObject& ground = engine.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({200, 1, 200});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i) {
      GameObject& b = engine.createObject("B" + std::to_string(i));
      // Neighbours start 1.1 m apart in height, more than a ball's diameter of 1, so none overlap
      // at the start. Ball 4, for example, starts at (0.3, 5.4, 0.8).
      b.transform().setPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i, 0.2f * i});
      b.addComponent<SphereCollider>();
      b.addComponent<Rigidbody>().setVelocity({0.5f * static_cast<float>(i % 4), 0, 1});
      balls.push_back(&b);
    }
    std::vector<float> out;
    for (int s = 0; s < 1000; ++s) {
      // Freezing one ball from 6 s to 10 s puts the kinematic switch, both ways, under the
      // repeatability check too.
      if (s == 300) balls[3]->getComponent<Rigidbody>()->setKinematic(true);
      if (s == 500) balls[3]->getComponent<Rigidbody>()->setKinematic(false);
      engine.runFrame(0.02);
    }
    for (GameObject* b : balls) {
      Vec3 p = b->transform().position();
      Quat q = b->transform().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  std::vector<float> first = run();
  std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than comparing floats: 0 and -0 count as different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And the same as every build before: a change of compiler, flags or Bullet that moves a
  // single bit shows here. Only a change meant to alter the simulation stores a new value.
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the placements' bytes
  // Reading each char as unsigned keeps bytes of 128 and up from being sign-extended into the
  // upper bits of the hash.
  for (unsigned char byte : std::string_view(reinterpret_cast<const char*>(first.data()),
                                             first.size() * sizeof(float))) {
    hash = (hash ^ byte) * 1099511628211ull;
  }
  EXPECT_EQ(hash, 10196229372081503690ull) << "placements hash to " << hash;
}

}  // namespace
}  // namespace hh::test
