/*
 * Loads scene 1 through a delayed call to tt, with t as the delay counted from each enabling.
 */
#include "flow/mycode.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "scene/SceneManager.h"

namespace hh {

void mycode::onEnable() {
  invoke(&mycode::tt, t);
}

void mycode::tt() {
  engine().scenes().loadScene(1);
}

void mycode::bind(TypeBuilder<mycode>& b) {
  b.field("t", &mycode::t);
  b.op("tt", &mycode::tt);
}

}  // namespace hh
