/*
 * Its operations load a scene by index and enable an animator, or hide a panel.
 */
#include "flow/SceneSwitchButtons.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "scene/Animator.h"
#include "scene/SceneManager.h"

namespace hh {

void SceneSwitchButtons::swtich(int index) {
  engine().scenes().loadScene(index);
  // Runs after the load is requested, so it relies on this object still existing when loadScene
  // returns.
  with(*this, &SceneSwitchButtons::anim, [](Animator& a) { a.setEnabled(true); });
}

// Forwards to swtich, so a change there affects both operations.
void SceneSwitchButtons::swtichCancel(int index) {
  swtich(index);
}

void SceneSwitchButtons::on_go() {
  setActive(*this, &SceneSwitchButtons::panel, false);
}

void SceneSwitchButtons::bind(TypeBuilder<SceneSwitchButtons>& t) {
  t.field("panel", &SceneSwitchButtons::panel);
  t.field("anim", &SceneSwitchButtons::anim);
  t.op("swtich", &SceneSwitchButtons::swtich);
  t.op("swtichCancel", &SceneSwitchButtons::swtichCancel);
  t.op("on_go", &SceneSwitchButtons::on_go);
}

}  // namespace hh
