#include "flow/Canvas_Off.h"

#include "platform/TypeBuilder.h"

namespace hh {

void Canvas_Off::onEnable() {
  Pause_Canvas.with("Canvas_Off: Pause_Canvas", [](GameObject& o) { o.setActive(false); });
}

void Canvas_Off::onDisable() {
  Pause_Canvas.with("Canvas_Off: Pause_Canvas", [](GameObject& o) { o.setActive(true); });
}

void Canvas_Off::bind(TypeBuilder<Canvas_Off>& t) {
  t.field("Pause_Canvas", &Canvas_Off::Pause_Canvas);
}

}  // namespace hh
