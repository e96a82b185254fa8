// A wheel's ray must find what Bullet's own ray test finds: the nearest solid, its face's
// normal and the distance along the ray, past triggers and the vehicle itself. Boxes, plain and
// inside compounds, turned or not, take the exact path; a sphere the general one.

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "physics/WheelRaycaster.h"

namespace hh::test {
namespace {

class WheelRays : public testing::Test {
 protected:
  WheelRays() {
    // A turned slab, a body-like compound of two boxes, a ball, a trigger over all of them and
    // the vehicle's own box around the rays' starts.
    addBox({4, 0.5f, 4}, pose({0, 0, 0}, btQuaternion(btVector3(0, 0, 1), 0.3f)));
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(pose({0, 0.5f, 0}), own(new btBoxShape({1, 0.5f, 2})));
    compound->addChildShape(pose({0, 1.5f, 1}, btQuaternion(btVector3(1, 0, 0), 0.4f)),
                            own(new btBoxShape({0.8f, 0.3f, 0.8f})));
    add(std::move(compound), pose({10, 0, 0}, btQuaternion(btVector3(0, 1, 0), 0.7f)));
    add(std::make_unique<btSphereShape>(1.5f), pose({-10, 0, 0}));
    addBox({30, 0.2f, 30}, pose({0, 4, 0}))
        ->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    self = addBox({30, 0.5f, 30}, pose({0, 6, 0}));
  }

  static btTransform pose(btVector3 at, btQuaternion turn = btQuaternion::getIdentity()) {
    return btTransform(turn, at);
  }
  btCollisionShape* own(btCollisionShape* shape) {
    shapes.emplace_back(shape);
    return shape;
  }
  btCollisionObject* addBox(btVector3 half, btTransform at) {
    return add(std::make_unique<btBoxShape>(half), at);
  }
  btCollisionObject* add(std::unique_ptr<btCollisionShape> shape, btTransform at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(own(shape.release()));
    o->setWorldTransform(at);
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
    return objects.back().get();
  }

  // What Bullet's general ray test says, skipping the same things.
  struct Reference : btCollisionWorld::ClosestRayResultCallback {
    Reference(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), self(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o != self && o->hasContactResponse() &&
             ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btCollisionObject* self = nullptr;
};

TEST_F(WheelRays, FindWhatBulletsRayTestFinds) {
  struct Ray {
    btVector3 from, to;
  };
  const std::vector<Ray> rays{
      {{0, 6, 0}, {0, -3, 0}},                // straight down on the turned slab
      {{3, 6, 1}, {3, -3, 1}},                // near its raised edge
      {{-3, 6, -2}, {-2, -3, -2}},            // slanting
      {{10, 6, 0}, {10, -3, 0}},              // the compound's lower box
      {{10.3f, 6, 0.8f}, {10.3f, -3, 0.8f}},  // its upper, tilted box
      {{-10, 6, 0.5f}, {-10, -3, 0.5f}},      // the ball, general path
      {{20, 6, 20}, {20, -3, 20}},            // nothing but the trigger and the vehicle
      {{-6, 1, 0}, {6, 1, 0}},                // sideways onto the slab
      {{0.5f, -3, 0.3f}, {0.5f, 3, 0.3f}},    // up into its underside
      {{0, 0, -9}, {0, 0, 9}},                // along, into its end face
  };
  world.updateAabbs();
  WheelRaycaster caster(world, *self);
  for (const Ray& r : rays) {
    SCOPED_TRACE(testing::Message()
                 << "ray from " << r.from.x() << "," << r.from.y() << "," << r.from.z());
    Reference ref(r.from, r.to, self);
    world.rayTest(r.from, r.to, ref);
    btVehicleRaycaster::btVehicleRaycasterResult got;
    void* hit = caster.castRay(r.from, r.to, got);
    ASSERT_EQ(hit != nullptr, ref.hasHit());
    if (!ref.hasHit()) continue;
    float length = (r.to - r.from).length();
    EXPECT_NEAR(got.m_distFraction * length, ref.m_closestHitFraction * length, 0.01f);
    EXPECT_GT(got.m_hitNormalInWorld.dot(ref.m_hitNormalWorld.normalized()), 0.999f);
    EXPECT_LT((got.m_hitPointInWorld - ref.m_hitPointWorld).length(), 0.01f);
  }
}

}  // namespace
}  // namespace hh::test
