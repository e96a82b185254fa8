/*
 * Switches the listed objects off on activation; with no onDisable, closing the screen leaves them
 * off.
 */
#include "rewards/SurroundingsSilencer.h"

#include "core/TypeBuilder.h"

namespace hh {

void SurroundingsSilencer::onEnable() {
  setEachActive(*this, &SurroundingsSilencer::Array, false);
}

void SurroundingsSilencer::bind(TypeBuilder<SurroundingsSilencer>& t) {
  t.field("Array", &SurroundingsSilencer::Array);
}

}  // namespace hh
