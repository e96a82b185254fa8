/*
 * Only ever switches the background on; disabling the screen does not hide it again here.
 */
#include "flow/ModeScreenBackground.h"

#include "core/TypeBuilder.h"

namespace hh {

void ModeScreenBackground::onEnable() {
  setActive(*this, &ModeScreenBackground::mode_bg, true);
}

void ModeScreenBackground::bind(TypeBuilder<ModeScreenBackground>& t) {
  t.field("mode_bg", &ModeScreenBackground::mode_bg);
}

}  // namespace hh
