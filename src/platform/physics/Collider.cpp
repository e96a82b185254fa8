/*
 * Links a collider to the engine's PhysicsWorld: enabling joins it, disabling leaves it, and the
 * setters mark it as changed through shapeChanged. Ownership and contacts are looked up in the
 * world on request, not stored here.
 */
#include "physics/Collider.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "physics/Collision.h"
#include "physics/PhysicsWorld.h"

namespace hh {

const std::string& Collision::tag() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  return gameObject ? gameObject->tag() : none;
}

void Collider::setTrigger(bool trigger) {
  // Setting the same value again causes no rebuild.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::shapeChanged() {
  // Out of the world there is no shape to refresh, and the field keeps its new value.
  if (state_) PhysicsWorld::markChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return PhysicsWorld::ownerOf(*this);
}

std::vector<std::string> Collider::contacts() const {
  std::vector<std::string> out;
  PhysicsWorld* w = attached() ? PhysicsWorld::of(engine()) : nullptr;
  if (!w) return out;
  for (Collider* c : w->touching(*this))
    out.push_back(c->gameObject().path());
  return out;
}

void Collider::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->join(*this);
}

void Collider::onDisable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->leave(*this);
}

void Collider::bind(TypeBuilder<Collider>& t) {
  t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
  t.readonly("inWorld", &Collider::inWorld);
  t.readonly("contacts", &Collider::contacts);
}

}  // namespace hh
