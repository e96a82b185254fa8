/*
 * Re-aims the object at its target in lateUpdate, and logs a missing target once per gap instead
 * of once per frame.
 */
#include "world/ArrowTarget.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

void ArrowTarget::lateUpdate() {
  GameObject* target = _target.get();
  if (!target) {
    if (!missingReported_) Log::debug("ArrowTarget: " + gameObject().name() + " has no target");
    missingReported_ = true;
    return;
  }
  // Lets a later loss be logged again.
  missingReported_ = false;
  transform().lookAt(target->transform().position(), Vec3::up());
}

void ArrowTarget::bind(TypeBuilder<ArrowTarget>& t) {
  t.field("_target", &ArrowTarget::_target);
}

}  // namespace hh
