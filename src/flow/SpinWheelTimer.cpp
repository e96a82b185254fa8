/*
 * Each enable schedules one delayed call to `tt`, which loads the scene; `tt` is also bound as an
 * operation.
 */
#include "flow/SpinWheelTimer.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "scene/SceneManager.h"

namespace hh {

void SpinWheelTimer::onEnable() {
  invoke(&SpinWheelTimer::tt, t);
}

void SpinWheelTimer::tt() {
  engine().scenes().loadScene(1);
}

void SpinWheelTimer::bind(TypeBuilder<SpinWheelTimer>& b) {
  b.field("t", &SpinWheelTimer::t);
  b.op("tt", &SpinWheelTimer::tt);
}

}  // namespace hh
