#include "flow/PauseCanvasHider.h"

#include "core/TypeBuilder.h"

namespace hh {

void PauseCanvasHider::onEnable() {
  setActive(*this, &PauseCanvasHider::Pause_Canvas, false);
}

void PauseCanvasHider::onDisable() {
  setActive(*this, &PauseCanvasHider::Pause_Canvas, true);
}

void PauseCanvasHider::bind(TypeBuilder<PauseCanvasHider>& t) {
  t.field("Pause_Canvas", &PauseCanvasHider::Pause_Canvas);
}

}  // namespace hh
