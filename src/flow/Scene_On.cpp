#include "flow/Scene_On.h"

#include "core/TypeBuilder.h"

namespace hh {

void Scene_On::onEnable() {
  setActive(EveryThing, true, "Scene_On: EveryThing");
}

void Scene_On::bind(TypeBuilder<Scene_On>& t) {
  t.field("EveryThing", &Scene_On::EveryThing);
}

}  // namespace hh
