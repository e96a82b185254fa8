/*
 * Builds a Bullet capsule from radius, height and direction at the object's world scale. Each
 * setter stores its value and then calls shapeChanged, so the new shape is made from the new
 * value.
 */
#include "physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/TypeBuilder.h"
#include "physics/PhysicsShapes.h"

namespace hh {

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Checked before the assignment, so a refused value changes nothing and asks for no rebuild.
  if (axis < 0 || axis > 2) {
    throw FieldError("direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis));
  }
  direction_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vec3 scale,
                                                               std::string& problem) const {
  float along = direction_ == 0 ? scale.x : direction_ == 1 ? scale.y : scale.z;
  // A capsule's cross-section is round, so the larger cross scale wins: along y, scale (2, 1, 3)
  // uses 3.
  float across = direction_ == 0   ? std::max(scale.y, scale.z)
                 : direction_ == 1 ? std::max(scale.x, scale.z)
                                   : std::max(scale.x, scale.y);
  float r = shapes::positive(radius_ * std::abs(across), "radius", problem);
  // Bullet's height leaves out the caps: height 2 with radius 0.5 gives 1. A height below both
  // caps gives 0, a sphere.
  float cylinder = std::max(0.0f, height_ * std::abs(along) - 2 * r);
  if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::bind(TypeBuilder<CapsuleCollider>& t) {
  t.property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter);
  t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
  t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
  t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace hh
