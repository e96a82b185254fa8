#include "ads/disableicon.h"

#include "core/TypeBuilder.h"

namespace hh {

void disableicon::onEnable() {
  setActive(iconad, false, "disableicon: iconad");
}

void disableicon::bind(TypeBuilder<disableicon>& t) {
  t.field("iconad", &disableicon::iconad);
}

}  // namespace hh
