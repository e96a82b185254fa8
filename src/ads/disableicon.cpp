#include "ads/disableicon.h"

#include "platform/TypeBuilder.h"

namespace hh {

void disableicon::onEnable() {
  iconad.with("disableicon: iconad", [](GameObject& o) { o.setActive(false); });
}

void disableicon::bind(TypeBuilder<disableicon>& t) {
  t.field("iconad", &disableicon::iconad);
}

}  // namespace hh
