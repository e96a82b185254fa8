/*
 * Raises a slider by 0.1 per second of game time, so 0 to 1 takes ten seconds, and writes the
 * value it then holds as a percentage.
 */
#include "flow/filler.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void filler::update() {
  with(*this, &filler::fill, [&](Slider& bar) {
    bar.setValue(bar.value() + engine().time().deltaTime / 10.0f);
    with(*this, &filler::percentage, [&](Text& t) { t.text = PercentText::p0(bar.value()); });
  });
}

void filler::bind(TypeBuilder<filler>& t) {
  t.field("fill", &filler::fill);
  t.field("percentage", &filler::percentage);
}

}  // namespace hh
