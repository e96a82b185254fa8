#include "world/trafficcontrold.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "kits/WaypointMover.h"
#include "kits/WheelSpinner.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace hh {

// The truck's trailer and other parts carry colliders of their own: a collider counts by its
// own tag or by that of the body it belongs to.
bool trafficcontrold::holds(const Collider& other) {
  auto counts = [](const GameObject& o) {
    return o.compareTag("Player") || o.compareTag("traffic");
  };
  if (counts(other.gameObject())) return true;
  Rigidbody* body = other.attachedRigidbody();
  return body && counts(body->gameObject());
}

WaypointMover* trafficcontrold::mover() {
  GameObject* car = gameObject().parent();
  WaypointMover* m = car ? car->getComponent<WaypointMover>() : nullptr;
  if (!m && !missingReported_) {
    Log::debug("trafficcontrold: " + gameObject().name() + " has no WaypointMover on its parent");
  }
  missingReported_ = m == nullptr;
  return m;
}

void trafficcontrold::onTriggerStay(Collider& other) {
  if (!holds(other)) return;
  heldThisStep_ = true;
  stop();
}

void trafficcontrold::onTriggerExit(Collider& other) {
  if (!holds(other)) return;
  go();
}

// Something that held the car and then vanished (destroyed or deactivated in the volume) ends
// its contact without an exit: with no stay in the last step the car goes on.
void trafficcontrold::fixedUpdate() {
  if (held_ && !heldThisStep_) go();
  heldThisStep_ = false;
}

void trafficcontrold::stop() {
  if (!held_) setTires(false);
  held_ = true;
  if (WaypointMover* m = mover()) m->pause(0);
}

void trafficcontrold::go() {
  held_ = false;
  if (WaypointMover* m = mover()) m->resume();
  setTires(true);
}

void trafficcontrold::setTires(bool on) {
  for (std::size_t i = 0; i < _tires.size(); ++i)
    with(*this, &trafficcontrold::_tires, i, [on](WheelSpinner& w) { w.setEnabled(on); });
}

void trafficcontrold::update() {
  GameObject* car = gameObject().parent();
  if (!car) return;
  Transform& t = car->transform();
  Quat now = t.rotation();
  if ((now * Vec3::up()).y >= 1 - 1e-6f) return;
  t.setRotation(Quat::euler({0, now.eulerAngles().y, 0}));
}

void trafficcontrold::bind(TypeBuilder<trafficcontrold>& t) {
  t.field("_tires", &trafficcontrold::_tires);
}

}  // namespace hh
