/*
 * Switches _adicon off whenever this behaviour is enabled, and never on again here.
 */
#include "ads/hideAdicon.h"

#include "core/TypeBuilder.h"

namespace hh {

void hideAdicon::onEnable() {
  setActive(*this, &hideAdicon::_adicon, false);
}

void hideAdicon::bind(TypeBuilder<hideAdicon>& t) {
  t.field("_adicon", &hideAdicon::_adicon);
}

}  // namespace hh
