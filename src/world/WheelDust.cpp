/*
 * Sets the dust emitter before each drawn frame from the truck's speed, its ground contact and the
 * surface below. paved answers the surface question from a cached list of tagged objects, and
 * awake supplies the full rate that beforeDraw scales.
 */
#include "world/WheelDust.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "kits/TruckController.h"
#include "scene/ParticleEmitter.h"

namespace hh {

bool WheelDust::paved(Vec3 p) {
  // The tagged objects are gathered again only when the structure version changes; the initial
  // all-ones value forces the first gathering.
  if (pavingSeen_ != engine().structureVersion()) {
    pavingSeen_ = engine().structureVersion();
    paving_.clear();
    for (GameObject* o : engine().findAllWithTag(pavedTag))
      paving_.push_back(o);
  }
  auto under = [&](std::size_t i) {
    GameObject* o = paving_[i].get();
    if (!o || !o->activeInHierarchy()) return false;
    Vec3 local = o->transform().inverseTransformPoint(p);
    // Local y is ignored, so a surface counts at whatever height it lies.
    return std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f;
  };
  // A wheel on a road is on the same stretch of it frame after frame: that one is asked first.
  if (lastPaved_ < paving_.size() && under(lastPaved_)) return true;
  for (std::size_t i = 0; i < paving_.size(); ++i) {
    if (under(i)) {
      lastPaved_ = i;
      return true;
    }
  }
  return false;
}

void WheelDust::awake() {
  // The rate is saved here because beforeDraw overwrites it; scaling the emitter's current value
  // would shrink it frame after frame.
  if (auto* emitter = gameObject().getComponent<ParticleEmitter>()) fullRate_ = emitter->rate;
}

void WheelDust::beforeDraw() {
  auto* emitter = gameObject().getComponent<ParticleEmitter>();
  if (!emitter) return;
  auto* truck = gameObject().getComponentInParent<TruckController>();
  float speed = truck ? std::abs(truck->speed()) : 0;
  bool raising = truck && speed > minSpeed && truck->wheelsOnGround() > 0;
  emitter->emitting = raising && !paved(transform().position());
  // At 6 m/s with fullSpeed 12 the share is 0.5; a fullSpeed of zero or less gives the full rate.
  float share = fullSpeed > 0 ? std::min(1.0f, speed / fullSpeed) : 1.0f;
  emitter->rate = fullRate_ * share;
}

void WheelDust::bind(TypeBuilder<WheelDust>& t) {
  t.field("minSpeed", &WheelDust::minSpeed);
  t.field("fullSpeed", &WheelDust::fullSpeed);
  t.field("pavedTag", &WheelDust::pavedTag);
}

}  // namespace hh
