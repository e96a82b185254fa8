/*
 * Sets the state of every listed object on each call, so the result does not depend on what was
 * showing before; an empty list changes nothing.
 */
#include "world/LevelObjectSwitch.h"

#include "core/TypeBuilder.h"

namespace hh {

void LevelObjectSwitch::awake() {
  inst = Ref<LevelObjectSwitch>(this);
}

void LevelObjectSwitch::_transparenteffect() {
  for (std::size_t i = 0; i < _levels.size(); ++i)
    setActive(*this, &LevelObjectSwitch::_levels, i, i == 0);
}

void LevelObjectSwitch::bind(TypeBuilder<LevelObjectSwitch>& t) {
  t.field("_levels", &LevelObjectSwitch::_levels);
  t.op("_transparenteffect", &LevelObjectSwitch::_transparenteffect);
}

}  // namespace hh
