#include "flow/onenablelevels.h"

#include "core/TypeBuilder.h"

namespace hh {

void onenablelevels::onEnable() {
  setActive(mode_bg, true, "onenablelevels: show mode_bg");
}

void onenablelevels::bind(TypeBuilder<onenablelevels>& t) {
  t.field("mode_bg", &onenablelevels::mode_bg);
}

}  // namespace hh
