/*
 * Exposes the ordered animal list as a bindable field.
 */
#include "flow/LevelAnimals.h"

#include "core/TypeBuilder.h"

namespace hh {

void LevelAnimals::bind(TypeBuilder<LevelAnimals>& t) {
  t.field("_Animals", &LevelAnimals::_Animals);
}

}  // namespace hh
