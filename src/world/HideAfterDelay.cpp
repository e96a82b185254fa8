/*
 * On each activation starts a routine that waits `kHideAfter` seconds and then deactivates the
 * object, so every reactivation begins another wait.
 */
#include "world/HideAfterDelay.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"

namespace hh {

namespace {
constexpr double kHideAfter = 4;
}

void HideAfterDelay::onEnable() {
  startRoutine(hideLater());
}

Routine HideAfterDelay::hideLater() {
  co_await WaitSeconds{kHideAfter};
  gameObject().setActive(false);
}

void HideAfterDelay::bind(TypeBuilder<HideAfterDelay>&) {}

}  // namespace hh
