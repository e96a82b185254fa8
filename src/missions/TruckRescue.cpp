#include "missions/TruckRescue.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/TimeCounter.h"
#include "kits/TruckController.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "world/DeliveryGoal.h"
#include "world/LedAnimalController.h"

namespace hh {
namespace {

constexpr float kUpright = 0.9f;     // up axis within about 25 degrees of the sky
constexpr float kOnItsSide = 0.5f;   // more than 60 degrees over: on its side or roof
constexpr float kZoneMargin = 3.5f;  // half the truck's length, so no part of it is kept inside
constexpr float kMovedOn = 1.0f;     // metres driven from a rescue before another is allowed
constexpr float kStill = 0.5f;       // m/s up or down below which an animal stands
constexpr float kFeetReach = 0.6f;   // metres above and below its feet that ground is looked for

float yawOf(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

bool levelDecided() {
  LevelOutcome* outcome = LevelOutcome::instance.get();
  return outcome && outcome->state() != LevelOutcome::State::Playing;
}

}  // namespace

TruckRescue::Mover TruckRescue::inPlay() {
  for (const ObjectRef& t : trucks) {
    GameObject* o = t.get();
    auto* c = o ? o->getComponent<TruckController>() : nullptr;
    if (c && o->activeInHierarchy() && c->hasDriveInput()) return {o, c};
  }
  refreshLists();
  for (const ObjectRef& a : animals_) {
    GameObject* o = a.get();
    auto* led = o ? o->getComponent<LedAnimalController>() : nullptr;
    if (led && led->isActiveAndEnabled()) return {o, nullptr};
  }
  return {};
}

void TruckRescue::refreshLists() {
  if (zonesSeen_ == engine().structureVersion()) return;
  zonesSeen_ = engine().structureVersion();
  zones_.clear();
  traffic_.clear();
  animals_.clear();
  for (const std::string& tag : zoneTags) {
    for (GameObject* z : engine().findAllWithTag(tag))
      zones_.push_back(z);
  }
  for (GameObject* car : engine().findAllWithTag("traffic"))
    traffic_.push_back(car);
  engine().forEachObject([this](GameObject& o) {
    if (o.getComponent<DeliveryGoal>()) zones_.emplace_back(&o);
    if (o.getComponent<LedAnimalController>() && o.getComponent<Rigidbody>()) {
      animals_.emplace_back(&o);
    }
  });
}

bool TruckRescue::insideZone(Vec3 p) const {
  for (const ObjectRef& z : zones_) {
    // Most zones belong to levels not in play: the cheap test of their state goes first.
    const GameObject* o = z.get();
    if (!o || !o->activeInHierarchy()) continue;
    auto* box = o->getComponent<BoxCollider>();
    if (!box || !box->isTrigger() || !box->enabled()) continue;
    Vec3 scale = o->transform().lossyScale();
    Vec3 local = o->transform().inverseTransformPoint(p) - box->center();
    Vec3 size = box->size();
    auto within = [](float offset, float extent, float factor) {
      return std::abs(offset * factor) <= std::abs(extent * factor) / 2 + kZoneMargin;
    };
    if (within(local.x, size.x, scale.x) && within(local.y, size.y, scale.y) &&
        within(local.z, size.z, scale.z)) {
      return true;
    }
  }
  return false;
}

bool TruckRescue::groundUnderFeet(GameObject& animal) {
  PhysicsWorld* physics = PhysicsWorld::of(engine());
  if (!physics) return true;  // nothing to fall through
  Vec3 feet = animal.transform().position();
  return physics->raycast(feet + Vec3{0, kFeetReach, 0}, feet - Vec3{0, kFeetReach, 0}, &animal)
      .has_value();
}

bool TruckRescue::nearTraffic(Vec3 p) const {
  for (const ObjectRef& car : traffic_) {
    const GameObject* o = car.get();
    if (o && o->activeInHierarchy() &&
        (o->transform().position() - p).length() < trafficClearance) {
      return true;
    }
  }
  return false;
}

void TruckRescue::fixedUpdate() {
  Mover mover = inPlay();
  if (mover.object != tracked_.get()) {
    tracked_ = mover.object;
    haveSpot_ = atRescueSpot_ = waitingForTraffic_ = false;
    troubleSeconds_ = 0;
  }
  if (!mover.object || levelDecided()) {
    waitingForTraffic_ = false;
    return;
  }
  auto* body = mover.object->getComponent<Rigidbody>();
  if (!body || body->isKinematic()) {
    troubleSeconds_ = 0;
    waitingForTraffic_ = false;
    return;
  }
  refreshLists();
  const Transform& t = mover.object->transform();
  Vec3 p = t.position();
  float up = t.up().y;
  // A truck stands on three wheels or more; an animal on ground under its feet, neither rising
  // nor falling. Off the ground: no wheel touches, or nothing is under the animal's feet (thrown,
  // or over the edge of a bank); below the land it is in trouble whatever holds it there.
  bool grounded = mover.truck ? mover.truck->wheelsOnGround() > 0 : groundUnderFeet(*mover.object);
  bool standing = mover.truck ? mover.truck->wheelsOnGround() >= 3
                              : grounded && std::abs(body->velocity().y) < kStill;
  bool offTheGround = !grounded || p.y < belowLand;
  if (atRescueSpot_ && (p - spotPosition_).length() > kMovedOn) atRescueSpot_ = false;
  if (up >= kUpright && standing && !insideZone(p) && !nearTraffic(p)) {
    haveSpot_ = true;
    spotPosition_ = p;
    spotYaw_ = yawOf(t);
    waitingForTraffic_ = false;  // standing safe again: nothing to put back
  }
  if (waitingForTraffic_ && !nearTraffic(spotPosition_)) {
    putBack(*mover.object);
    return;
  }
  if (p.y < fallLimit) {
    putBack(*mover.object);
    return;
  }
  bool trouble = up < kOnItsSide || offTheGround;
  troubleSeconds_ = trouble ? troubleSeconds_ + engine().time().deltaTime : 0;
  if (troubleSeconds_ >= stuckSeconds) putBack(*mover.object);
}

bool TruckRescue::Rescue() {
  if (levelDecided()) return false;
  Mover mover = inPlay();
  if (!mover.object) {
    Log::debug("TruckRescue: no truck in play");
    return false;
  }
  if (mover.object != tracked_.get()) return false;  // not seen standing anywhere yet
  return putBack(*mover.object);
}

bool TruckRescue::putBack(GameObject& mover) {
  troubleSeconds_ = 0;
  auto* body = mover.getComponent<Rigidbody>();
  if (!haveSpot_ || !body || body->isKinematic() || atRescueSpot_) return false;
  // A car passing where it would be put back: the rescue waits until the place is clear.
  refreshLists();
  if (nearTraffic(spotPosition_)) {
    if (!waitingForTraffic_) Log::debug("TruckRescue: waits for the traffic to pass");
    waitingForTraffic_ = true;
    return false;
  }
  waitingForTraffic_ = false;
  Transform& t = mover.transform();
  t.setPosition(spotPosition_ + Vec3{0, 0.05f, 0});
  t.setRotation(Quat::euler({0, spotYaw_, 0}));
  body->stop();
  atRescueSpot_ = true;
  ++rescues_;
  Log::debug("TruckRescue: rescued, " + std::to_string(static_cast<int>(cost)) + " s");
  if (TimeCounter* clock = timer.get(); clock && clock->running() && !clock->timedOut()) {
    // The clock reads its two fields as one total; the next tick writes it back whole.
    int left = std::max(0, clock->totalSeconds() - static_cast<int>(cost));
    clock->Minutes = static_cast<float>(left / 60);
    clock->Seconds = static_cast<float>(left % 60);
  }
  notice.with("TruckRescue.notice", [](GameObject& n) { n.setActive(true); });
  cancelInvoke(&TruckRescue::HideNotice);
  invoke(&TruckRescue::HideNotice, 2);
  return true;
}

void TruckRescue::HideNotice() {
  notice.with("TruckRescue.notice", [](GameObject& n) { n.setActive(false); });
}

void TruckRescue::bind(TypeBuilder<TruckRescue>& t) {
  t.field("trucks", &TruckRescue::trucks);
  t.field("timer", &TruckRescue::timer);
  t.field("notice", &TruckRescue::notice);
  t.field("cost", &TruckRescue::cost);
  t.field("stuckSeconds", &TruckRescue::stuckSeconds);
  t.field("trafficClearance", &TruckRescue::trafficClearance);
  t.field("fallLimit", &TruckRescue::fallLimit);
  t.field("belowLand", &TruckRescue::belowLand);
  t.field("zoneTags", &TruckRescue::zoneTags);
  t.readonly("rescues", &TruckRescue::rescues);
  t.op("Rescue", &TruckRescue::Rescue);
  t.op("HideNotice", &TruckRescue::HideNotice);
}

}  // namespace hh
