/*
 * Switches `_adicon` off at each activation; nothing here switches it back on.
 */
#include "ads/AdIconHider.h"

#include "core/TypeBuilder.h"

namespace hh {

void AdIconHider::onEnable() {
  setActive(*this, &AdIconHider::_adicon, false);
}

void AdIconHider::bind(TypeBuilder<AdIconHider>& t) {
  t.field("_adicon", &AdIconHider::_adicon);
}

}  // namespace hh
