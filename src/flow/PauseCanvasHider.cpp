#include "flow/PauseCanvasHider.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/GameplayController.h"

namespace hh {

void PauseCanvasHider::onEnable() {
  setActive(*this, &PauseCanvasHider::Pause_Canvas, false);
}

void PauseCanvasHider::onDisable() {
  GameplayController* level = GameplayController::instance.get();
  GameObject* hidden = Pause_Canvas.get();
  if (level && hidden && level->keepsHidden(*hidden)) return;  // the resume shows it
  setActive(*this, &PauseCanvasHider::Pause_Canvas, true);
}

bool PauseCanvasHider::hiding(const Engine& engine, const GameObject& object) {
  bool found = false;
  engine.forEachObject([&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    for (PauseCanvasHider* hider : o.getComponents<PauseCanvasHider>()) {
      if (hider->isActiveAndEnabled() && hider->Pause_Canvas.get() == &object) found = true;
    }
  });
  return found;
}

void PauseCanvasHider::bind(TypeBuilder<PauseCanvasHider>& t) {
  t.field("Pause_Canvas", &PauseCanvasHider::Pause_Canvas);
}

}  // namespace hh
