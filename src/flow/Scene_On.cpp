/*
 * Switches `EveryThing` on when enabled and does nothing to it when disabled.
 */
#include "flow/Scene_On.h"

#include "core/TypeBuilder.h"

namespace hh {

void Scene_On::onEnable() {
  setActive(*this, &Scene_On::EveryThing, true);
}

void Scene_On::bind(TypeBuilder<Scene_On>& t) {
  t.field("EveryThing", &Scene_On::EveryThing);
}

}  // namespace hh
