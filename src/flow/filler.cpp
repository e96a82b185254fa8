#include "flow/filler.h"

#include "flow/PercentText.h"
#include "platform/Engine.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/TypeBuilder.h"

namespace hh {

void filler::update() {
  fill.with("filler: fill", [&](Slider& bar) {
    bar.setValue(bar.value() + engine().time().deltaTime / 10.0f);
    percentage.with("filler: percentage", [&](Text& t) { t.text = PercentText::p0(bar.value()); });
  });
}

void filler::bind(TypeBuilder<filler>& t) {
  t.field("fill", &filler::fill);
  t.field("percentage", &filler::percentage);
}

}  // namespace hh
