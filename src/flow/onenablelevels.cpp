#include "flow/onenablelevels.h"

#include "platform/TypeBuilder.h"

namespace hh {

void onenablelevels::onEnable() {
  mode_bg.with("onenablelevels: show mode_bg", [](GameObject& o) { o.setActive(true); });
}

void onenablelevels::bind(TypeBuilder<onenablelevels>& t) {
  t.field("mode_bg", &onenablelevels::mode_bg);
}

}  // namespace hh
