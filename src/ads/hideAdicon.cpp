#include "ads/hideAdicon.h"

#include "core/TypeBuilder.h"

namespace hh {

void hideAdicon::onEnable() {
  setActive(_adicon, false, "hideAdicon: _adicon");
}

void hideAdicon::bind(TypeBuilder<hideAdicon>& t) {
  t.field("_adicon", &hideAdicon::_adicon);
}

}  // namespace hh
