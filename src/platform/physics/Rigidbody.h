#pragma once
// A simulated body: dynamic (gravity, impacts) or kinematic (frozen in place unless moved with
// movePosition / moveRotation). The kinematic flag can be set and cleared at any time; it takes
// effect at the next physics step, and a released body starts at rest. The body's shape is
// made of the solid colliders on its object and on descendants that have no nearer body.
//
// The object's transform is the body's placement: the world writes it back after every step,
// and game code that writes it (or moves an ancestor) teleports the body, keeping its velocity.

#include "core/Behaviour.h"
#include "core/Math.h"

class btRigidBody;

namespace hh {

struct PhysicsBodyState;

class Rigidbody : public Behaviour {
 public:
  bool useGravity = true;
  // Keeps the body from turning under contacts (characters that steer themselves).
  bool freezeRotation = false;
  float drag = 0;
  float angularDrag = 0.05f;

  float mass() const { return mass_; }
  // Refuses values that are not positive and finite.
  void setMass(float m);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  // Linear velocity in world units per second (zero while kinematic and not moving).
  Vec3 velocity() const;
  // Ignored while kinematic.
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  // At rest from now on: no linear or angular velocity, no force waiting (a dynamic body).
  void stop();
  void addForce(Vec3 force);

  // Where the body will be simulated from: the last move target of this step if any,
  // otherwise the object's world placement.
  Vec3 position() const;
  Quat rotation() const;
  // Kinematic: moves there during the next step, pushing what is in the way.
  // Dynamic: teleports there at the next step, keeping its velocity.
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  bool inWorld() const { return state_ != nullptr; }
  // True while the body sleeps: it stood still for two seconds and nothing has woken it since
  // (PhysicsWorld.h says what does).
  bool isSleeping() const;
  // The Bullet body while in the world (for vehicle kits), else nullptr.
  btRigidBody* native() const;

  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsWorld;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_;
  Quat moveRotation_;
  Vec3 pendingVelocity_;
  Vec3 pendingForce_;
  float mass_ = 1;
  bool kinematic_ = false;
  PhysicsBodyState* state_ = nullptr;
};

}  // namespace hh
