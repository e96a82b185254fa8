/*
 * Switches the iconad object off at each activation; nothing here switches it back on.
 */
#include "ads/disableicon.h"

#include "core/TypeBuilder.h"

namespace hh {

void disableicon::onEnable() {
  setActive(*this, &disableicon::iconad, false);
}

void disableicon::bind(TypeBuilder<disableicon>& t) {
  t.field("iconad", &disableicon::iconad);
}

}  // namespace hh
