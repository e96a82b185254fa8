/*
 * Builds Bullet's sphere from the radius and scale, and reports each radius set as a shape change.
 */
#include "physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include "core/TypeBuilder.h"
#include "physics/PhysicsShapes.h"

namespace hh {

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vec3 scale,
                                                              std::string& problem) const {
  // A radius of 0.5 under scale (1, 3, 2) gives 1.5. setRadius stores any value, so the check
  // happens here.
  float r = shapes::positive(radius_ * shapes::maxAxis(scale), "radius", problem);
  return std::make_unique<btSphereShape>(r);
}

void SphereCollider::bind(TypeBuilder<SphereCollider>& t) {
  t.property("center", &SphereCollider::center, &SphereCollider::setCenter);
  t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace hh
