/*
 * Switches the mode_bg object on every time this component is enabled.
 */
#include "flow/onenablelevels.h"

#include "core/TypeBuilder.h"

namespace hh {

void onenablelevels::onEnable() {
  setActive(*this, &onenablelevels::mode_bg, true);
}

void onenablelevels::bind(TypeBuilder<onenablelevels>& t) {
  t.field("mode_bg", &onenablelevels::mode_bg);
}

}  // namespace hh
