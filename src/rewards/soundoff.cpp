/*
 * Switches off the objects listed in Array whenever the component is enabled.
 */
#include "rewards/soundoff.h"

#include "core/TypeBuilder.h"

namespace hh {

void soundoff::onEnable() {
  setEachActive(*this, &soundoff::Array, false);
}

void soundoff::bind(TypeBuilder<soundoff>& t) {
  t.field("Array", &soundoff::Array);
}

}  // namespace hh
