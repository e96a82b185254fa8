#pragma once
// Base of the collider kinds. A collider takes part in the physics world while it is enabled
// and its object is active in the hierarchy; it joins at the next physics step and leaves at
// once (its contacts end without an exit notification). It belongs to the nearest live
// Rigidbody on its own object or an ancestor, or is static when there is none.
//
// A solid collider of a body becomes part of the body's shape; a trigger is a volume that
// reports enter / stay / exit and pushes nothing.

#include <memory>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Math.h"

class btCollisionShape;

namespace hh {

class Rigidbody;
struct PhysicsColliderState;

class Collider : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);

  // The body this collider belongs to while it is in the world, else nullptr.
  Rigidbody* attachedRigidbody() const;
  // True while the collider takes part in the simulation.
  bool inWorld() const { return state_ != nullptr; }
  // Paths of the objects whose colliders touched this one in the last physics step.
  std::vector<std::string> contacts() const;

  // The shape at this object's world scale. On bad data (negative sizes and the like) writes
  // `problem` and returns a safe small shape.
  virtual std::unique_ptr<btCollisionShape> createShape(Vec3 scale, std::string& problem) const = 0;

  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<Collider>& t);

 protected:
  // Field setters call this: a collider in the world rebuilds its shape at the next step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_;
  PhysicsColliderState* state_ = nullptr;
};

}  // namespace hh
