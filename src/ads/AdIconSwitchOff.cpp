/*
 * Deactivates the object in `iconad` whenever this component is enabled, without restoring it
 * later.
 */
#include "ads/AdIconSwitchOff.h"

#include "core/TypeBuilder.h"

namespace hh {

void AdIconSwitchOff::onEnable() {
  setActive(*this, &AdIconSwitchOff::iconad, false);
}

void AdIconSwitchOff::bind(TypeBuilder<AdIconSwitchOff>& t) {
  t.field("iconad", &AdIconSwitchOff::iconad);
}

}  // namespace hh
