/*
 * Reads the slider's own value back each frame, so the bar itself holds the progress. The
 * percentage is written inside the slider's callback and needs the slider to be present.
 */
#include "flow/EndlessBar.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void EndlessBar::update() {
  with(*this, &EndlessBar::fill, [&](Slider& bar) {
    bar.setValue(bar.value() + engine().time().deltaTime / 10.0f);
    with(*this, &EndlessBar::percentage, [&](Text& t) { t.text = PercentText::p0(bar.value()); });
  });
}

void EndlessBar::bind(TypeBuilder<EndlessBar>& t) {
  t.field("fill", &EndlessBar::fill);
  t.field("percentage", &EndlessBar::percentage);
}

}  // namespace hh
