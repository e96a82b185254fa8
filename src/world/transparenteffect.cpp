/*
 * Publishes the instance that woke last through inst and, on request, leaves just the first entry
 * of _levels active, switching the others off.
 */
#include "world/transparenteffect.h"

#include "core/TypeBuilder.h"

namespace hh {

void transparenteffect::awake() {
  inst = Ref<transparenteffect>(this);
}

void transparenteffect::_transparenteffect() {
  for (std::size_t i = 0; i < _levels.size(); ++i)
    setActive(*this, &transparenteffect::_levels, i, i == 0);
}

void transparenteffect::bind(TypeBuilder<transparenteffect>& t) {
  t.field("_levels", &transparenteffect::_levels);
  t.op("_transparenteffect", &transparenteffect::_transparenteffect);
}

}  // namespace hh
