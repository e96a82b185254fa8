/*
 * Builds a Bullet box from the size field; a new size is stored first, then reported through
 * shapeChanged.
 */
#include "physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "core/TypeBuilder.h"
#include "physics/PhysicsShapes.h"

namespace hh {

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(Vec3 scale, std::string& problem) const {
  // Bullet takes half extents, so size 2 at scale 3 becomes 3 on that axis.
  Vec3 half = shapes::positive(size_.scaled(scale), "size", problem) * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

void BoxCollider::bind(TypeBuilder<BoxCollider>& t) {
  t.property("center", &BoxCollider::center, &BoxCollider::setCenter);
  t.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace hh
