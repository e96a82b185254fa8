#include "flow/Canvas_Off.h"

#include "core/TypeBuilder.h"

namespace hh {

void Canvas_Off::onEnable() {
  setActive(Pause_Canvas, false, "Canvas_Off: Pause_Canvas");
}

void Canvas_Off::onDisable() {
  setActive(Pause_Canvas, true, "Canvas_Off: Pause_Canvas");
}

void Canvas_Off::bind(TypeBuilder<Canvas_Off>& t) {
  t.field("Pause_Canvas", &Canvas_Off::Pause_Canvas);
}

}  // namespace hh
