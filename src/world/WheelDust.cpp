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
  if (pavingSeen_ != engine().structureVersion()) {
    pavingSeen_ = engine().structureVersion();
    paving_.clear();
    for (GameObject* o : engine().findAllWithTag(pavedTag))
      paving_.push_back(o);
  }
  for (const ObjectRef& ref : paving_) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    Vec3 local = o->transform().inverseTransformPoint(p);
    if (std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f) return true;
  }
  return false;
}

void WheelDust::awake() {
  if (auto* emitter = gameObject().getComponent<ParticleEmitter>()) fullRate_ = emitter->rate;
}

void WheelDust::update() {
  auto* emitter = gameObject().getComponent<ParticleEmitter>();
  if (!emitter) return;
  auto* truck = gameObject().getComponentInParent<TruckController>();
  float speed = truck ? std::abs(truck->speed()) : 0;
  bool raising = truck && speed > minSpeed && truck->wheelsOnGround() > 0;
  emitter->emitting = raising && !paved(transform().position());
  float share = fullSpeed > 0 ? std::min(1.0f, speed / fullSpeed) : 1.0f;
  emitter->rate = fullRate_ * share;
}

void WheelDust::bind(TypeBuilder<WheelDust>& t) {
  t.field("minSpeed", &WheelDust::minSpeed);
  t.field("fullSpeed", &WheelDust::fullSpeed);
  t.field("pavedTag", &WheelDust::pavedTag);
}

}  // namespace hh
