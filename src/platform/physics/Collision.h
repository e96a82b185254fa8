#pragma once
// What a collision handler learns about the contact that started it. Valid only during the
// handler call: keep handles, not the pointers.

#include <string>

#include "core/Math.h"

namespace hh {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;      // the other side's collider
  GameObject* gameObject = nullptr;  // the other side's object (the collider's own object)
  Rigidbody* rigidbody = nullptr;    // the other side's rigid body, or nullptr for a static one
  Vec3 point;                        // a contact point in world space
  Vec3 normal;                       // from the other side towards this one
  Vec3 relativeVelocity;             // the other side's velocity minus this side's, at `point`

  // The other object's tag ("" when the object is missing).
  const std::string& tag() const;
};

}  // namespace hh
