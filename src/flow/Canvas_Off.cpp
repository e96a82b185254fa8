/*
 * Hides Pause_Canvas when this component is enabled and shows it again when the component is
 * disabled.
 */
#include "flow/Canvas_Off.h"

#include "core/TypeBuilder.h"

namespace hh {

void Canvas_Off::onEnable() {
  setActive(*this, &Canvas_Off::Pause_Canvas, false);
}

void Canvas_Off::onDisable() {
  setActive(*this, &Canvas_Off::Pause_Canvas, true);
}

void Canvas_Off::bind(TypeBuilder<Canvas_Off>& t) {
  t.field("Pause_Canvas", &Canvas_Off::Pause_Canvas);
}

}  // namespace hh
