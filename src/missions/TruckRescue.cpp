#include "missions/TruckRescue.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "kits/TruckController.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "rewards/TimeCounter.h"

namespace hh {
namespace {

constexpr float kUpright = 0.9f;     // up axis within about 25 degrees of the sky
constexpr float kOnItsSide = 0.5f;   // more than 60 degrees over: on its side or roof
constexpr float kZoneMargin = 3.5f;  // half the truck's length, so no part of it is kept inside
constexpr float kMovedOn = 1.0f;     // metres driven from a rescue before another is allowed

float yawOf(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

bool levelDecided() {
  LevelOutcome* outcome = LevelOutcome::instance.get();
  return outcome && outcome->state() != LevelOutcome::State::Playing;
}

}  // namespace

TruckController* TruckRescue::inPlay() const {
  for (const ObjectRef& t : trucks) {
    GameObject* o = t.get();
    auto* c = o ? o->getComponent<TruckController>() : nullptr;
    if (c && o->activeInHierarchy() && c->hasDriveInput()) return c;
  }
  return nullptr;
}

bool TruckRescue::insideZone(Vec3 p) {
  if (zonesSeen_ != engine().structureVersion()) {
    zonesSeen_ = engine().structureVersion();
    zones_.clear();
    traffic_.clear();
    for (const std::string& tag : zoneTags) {
      for (GameObject* z : engine().findAllWithTag(tag))
        zones_.push_back(z);
    }
    for (GameObject* car : engine().findAllWithTag("traffic"))
      traffic_.push_back(car);
  }
  for (const ObjectRef& z : zones_) {
    GameObject* o = z.get();
    auto* box = o ? o->getComponent<BoxCollider>() : nullptr;
    if (!box || !box->isTrigger() || !box->enabled() || !o->activeInHierarchy()) continue;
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
  TruckController* truck = inPlay();
  if (truck != tracked_.get()) {
    tracked_ = truck;
    haveSpot_ = atRescueSpot_ = false;
    troubleSeconds_ = 0;
  }
  if (!truck || levelDecided()) return;
  auto* body = truck->gameObject().getComponent<Rigidbody>();
  if (!body || body->isKinematic()) {
    troubleSeconds_ = 0;
    return;
  }
  const Transform& t = truck->transform();
  Vec3 p = t.position();
  float up = t.up().y;
  int wheels = truck->wheelsOnGround();
  if (atRescueSpot_ && (p - spotPosition_).length() > kMovedOn) atRescueSpot_ = false;
  bool zone = insideZone(p);  // also refreshes the traffic list
  if (up >= kUpright && wheels >= 3 && !zone && !nearTraffic(p)) {
    haveSpot_ = true;
    spotPosition_ = p;
    spotYaw_ = yawOf(t);
  }
  if (p.y < fallLimit) {
    putBack(*truck);
    return;
  }
  bool trouble = up < kOnItsSide || wheels == 0;
  troubleSeconds_ = trouble ? troubleSeconds_ + engine().time().deltaTime : 0;
  if (troubleSeconds_ >= stuckSeconds) putBack(*truck);
}

bool TruckRescue::Rescue() {
  if (levelDecided()) return false;
  TruckController* truck = inPlay();
  if (!truck) {
    Log::debug("TruckRescue: no truck in play");
    return false;
  }
  if (truck != tracked_.get()) return false;  // not seen standing anywhere yet
  return putBack(*truck);
}

bool TruckRescue::putBack(TruckController& truck) {
  troubleSeconds_ = 0;
  auto* body = truck.gameObject().getComponent<Rigidbody>();
  if (!haveSpot_ || !body || body->isKinematic() || atRescueSpot_) return false;
  Transform& t = truck.transform();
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
  t.field("zoneTags", &TruckRescue::zoneTags);
  t.readonly("rescues", &TruckRescue::rescues);
  t.op("Rescue", &TruckRescue::Rescue);
  t.op("HideNotice", &TruckRescue::HideNotice);
}

}  // namespace hh
