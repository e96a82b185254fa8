#include "ads/hideAdicon.h"

#include "platform/TypeBuilder.h"

namespace hh {

void hideAdicon::onEnable() {
  _adicon.with("hideAdicon: _adicon", [](GameObject& o) { o.setActive(false); });
}

void hideAdicon::bind(TypeBuilder<hideAdicon>& t) {
  t.field("_adicon", &hideAdicon::_adicon);
}

}  // namespace hh
