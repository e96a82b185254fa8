/*
 * Button operations that load a scene by its index while switching on an animator, and that hide a
 * panel.
 */
#include "flow/Handling.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "scene/Animator.h"
#include "scene/SceneManager.h"

namespace hh {

void Handling::swtich(int index) {
  engine().scenes().loadScene(index);
  with(*this, &Handling::anim, [](Animator& a) { a.setEnabled(true); });
}

// Behaves exactly like swtich: cancelling also loads the scene given by the index.
void Handling::swtichCancel(int index) {
  swtich(index);
}

void Handling::on_go() {
  setActive(*this, &Handling::panel, false);
}

void Handling::bind(TypeBuilder<Handling>& t) {
  t.field("panel", &Handling::panel);
  t.field("anim", &Handling::anim);
  t.op("swtich", &Handling::swtich);
  t.op("swtichCancel", &Handling::swtichCancel);
  t.op("on_go", &Handling::on_go);
}

}  // namespace hh
