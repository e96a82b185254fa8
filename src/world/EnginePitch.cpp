/*
 * Each update maps the truck's speed linearly onto the AudioSource's pitch; nothing happens unless
 * both components are on the object.
 */
#include "world/EnginePitch.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "kits/TruckController.h"

namespace hh {

float EnginePitch::pitchAt(float speed) const {
  // A `topSpeed` of 0 or less gives share 0, avoiding a division by zero. With the defaults, -10
  // m/s gives 0.5, hence pitch 1.35.
  float share = topSpeed > 0 ? std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f) : 0.0f;
  return idlePitch + (topPitch - idlePitch) * share;
}

void EnginePitch::update() {
  auto* source = gameObject().getComponent<AudioSource>();
  auto* truck = gameObject().getComponent<TruckController>();
  if (!source || !truck) return;
  source->pitch = pitchAt(truck->speed());
}

void EnginePitch::bind(TypeBuilder<EnginePitch>& t) {
  t.field("idlePitch", &EnginePitch::idlePitch);
  t.field("topPitch", &EnginePitch::topPitch);
  t.field("topSpeed", &EnginePitch::topSpeed);
}

}  // namespace hh
