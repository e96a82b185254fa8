/*
 * Adds speed times deltaTime to the local rotation each frame: 7.2 degrees at 360 and 0.02 s.
 */
#include "kits/WheelSpinner.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void WheelSpinner::update() {
  // A near-zero axis has no usable direction to normalise.
  if (axis.length() < 1e-6f) return;
  float degrees = speed * engine().time().deltaTime;
  Transform& t = transform();
  t.setLocalRotation(t.localRotation() * Quat::axisAngle(axis.normalized(), degrees));
}

void WheelSpinner::bind(TypeBuilder<WheelSpinner>& t) {
  t.field("speed", &WheelSpinner::speed);
  t.field("axis", &WheelSpinner::axis);
}

}  // namespace hh
