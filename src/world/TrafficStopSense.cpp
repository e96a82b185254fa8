#include "world/TrafficStopSense.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/TimeCounter.h"
#include "kits/WaypointMover.h"
#include "kits/WheelSpinner.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace hh {

// The truck's trailer and other parts carry colliders of their own: a collider counts by its
// own tag or by that of the body it belongs to.
bool TrafficStopSense::holds(const Collider& other) {
  auto counts = [](const GameObject& o) {
    return o.compareTag("Player") || o.compareTag("traffic");
  };
  if (counts(other.gameObject())) return true;
  Rigidbody* body = other.attachedRigidbody();
  return body && counts(body->gameObject());
}

WaypointMover* TrafficStopSense::mover() {
  GameObject* car = gameObject().parent();
  WaypointMover* m = car ? car->getComponent<WaypointMover>() : nullptr;
  if (!m && !missingReported_) {
    Log::debug("trafficcontrold: " + gameObject().name() + " has no WaypointMover on its parent");
  }
  missingReported_ = m == nullptr;
  return m;
}

void TrafficStopSense::onTriggerStay(Collider& other) {
  if (!holds(other)) return;
  heldThisStep_ = true;
  stop();
}

void TrafficStopSense::onTriggerExit(Collider& other) {
  if (!holds(other)) return;
  go();
}

// The first frame comes before the first physics step, so a car under the cover never moves.
void TrafficStopSense::start() {
  engine().forEachObject([this](GameObject& o) {
    auto* timer = o.getComponent<TimeCounter>();
    if (!cover_.get() && timer && timer->coverShown()) cover_ = timer->cover;
  });
  if (cover_.get()) apply();
}

// Something that held the car and then vanished (destroyed or deactivated in the volume) ends
// its contact without an exit: with no stay in the last step the car goes on.
void TrafficStopSense::fixedUpdate() {
  if (GameObject* cover = cover_.get(); cover && !cover->activeInHierarchy()) {
    cover_ = nullptr;
    apply();
  }
  if (held_ && !heldThisStep_) go();
  heldThisStep_ = false;
}

void TrafficStopSense::stop() {
  held_ = true;
  apply();
}

void TrafficStopSense::go() {
  held_ = false;
  apply();
}

void TrafficStopSense::apply() {
  bool stands = held_ || cover_.get();
  if (WaypointMover* m = mover()) {
    if (stands) {
      m->pause(0);
    } else {
      m->resume();
    }
  }
  if (stands == standing_) return;
  standing_ = stands;
  setTires(!stands);
}

void TrafficStopSense::setTires(bool on) {
  for (std::size_t i = 0; i < _tires.size(); ++i)
    with(*this, &TrafficStopSense::_tires, i, [on](WheelSpinner& w) { w.setEnabled(on); });
}

void TrafficStopSense::update() {
  GameObject* car = gameObject().parent();
  if (!car) return;
  Transform& t = car->transform();
  Quat now = t.rotation();
  if ((now * Vec3::up()).y >= 1 - 1e-6f) return;
  t.setRotation(Quat::euler({0, now.eulerAngles().y, 0}));
}

void TrafficStopSense::bind(TypeBuilder<TrafficStopSense>& t) {
  t.field("_tires", &TrafficStopSense::_tires);
}

}  // namespace hh
