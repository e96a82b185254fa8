/*
 * Keeps a body's settings and requests on the component and reaches through state_ to the Bullet
 * body when there is one. Mass and kinematic changes only mark the body for the world; a velocity
 * goes straight to Bullet, or waits in pendingVelocity_ while there is no Bullet body. Forces and
 * move targets are stored here whether or not the body is in the world.
 */
#include "physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/TypeBuilder.h"
#include "physics/PhysicsShapes.h"
#include "physics/PhysicsWorld.h"

namespace hh {

// Reaches the Bullet body of a component in the world; defined with the world's state.
btRigidBody* nativeBodyOf(const PhysicsBodyState& state);

void Rigidbody::setMass(float m) {
  // NaN fails every comparison, so m <= 0 alone would let it through.
  if (!std::isfinite(m) || m <= 0) throw FieldError("mass must be a positive number");
  mass_ = m;
  if (state_) PhysicsWorld::markChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (state_) PhysicsWorld::markChanged(*this);
}

btRigidBody* Rigidbody::native() const {
  return state_ ? nativeBodyOf(*state_) : nullptr;
}

bool Rigidbody::isSleeping() const {
  btRigidBody* rb = native();
  return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* rb = native()) return shapes::fromBt(rb->getLinearVelocity());
  return kinematic_ ? Vec3{} : pendingVelocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  if (kinematic_) return;
  if (btRigidBody* rb = native()) {
    // A body asked to move wakes; one asleep and asked to stay still (a controller holding
    // its fall speed, which sleep has made zero) sleeps on.
    btVector3 to = shapes::toBt(v);
    // Compared squared, as 1e-6. Asked for zero while moving at 2 m/s, a body passes the second
    // test (4 > 1e-6) and wakes; asked for zero while already at zero, it passes neither.
    constexpr btScalar kStill = 1e-3f;  // m/s
    if (to.length2() > kStill * kStill ||
        (to - rb->getLinearVelocity()).length2() > kStill * kStill)
      rb->activate();
    rb->setLinearVelocity(to);
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* rb = native();
  return rb ? shapes::fromBt(rb->getAngularVelocity()) : Vec3{};
}

void Rigidbody::stop() {
  // The waiting values go too, or they would outlive the stop. Move targets stay.
  pendingForce_ = {};
  pendingVelocity_ = {};
  if (btRigidBody* rb = native()) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
  }
}

void Rigidbody::addForce(Vec3 force) {
  pendingForce_ += force;
}

Vec3 Rigidbody::position() const {
  // Reading the target back lets relative moves add up: two calls of movePosition(position() + d)
  // before a step end 2d away.
  if (hasMovePosition_) return movePosition_;
  return attached() ? transform().position() : Vec3{};
}

Quat Rigidbody::rotation() const {
  if (hasMoveRotation_) return moveRotation_;
  return attached() ? transform().rotation() : Quat{};
}

void Rigidbody::movePosition(Vec3 p) {
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::moveRotation(Quat q) {
  moveRotation_ = q;
  hasMoveRotation_ = true;
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->join(*this);
}

void Rigidbody::onDisable() {
  // A target left over would keep hiding the transform in position() and rotation() after the body
  // is disabled.
  hasMovePosition_ = hasMoveRotation_ = false;
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->leave(*this);
}

void Rigidbody::bind(TypeBuilder<Rigidbody>& t) {
  t.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
  t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
  t.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("freezeRotation", &Rigidbody::freezeRotation);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.readonly("angularVelocity", &Rigidbody::angularVelocity);
  t.readonly("inWorld", &Rigidbody::inWorld);
}

}  // namespace hh
