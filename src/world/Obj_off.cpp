/*
 * Each activation starts a routine that waits kHideAfter seconds, then deactivates the object this
 * component sits on.
 */
#include "world/Obj_off.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"

namespace hh {

namespace {
constexpr double kHideAfter = 4;
}

void Obj_off::onEnable() {
  startRoutine(hideLater());
}

Routine Obj_off::hideLater() {
  co_await WaitSeconds{kHideAfter};
  gameObject().setActive(false);
}

void Obj_off::bind(TypeBuilder<Obj_off>&) {}

}  // namespace hh
