/*
 * Fills a slider by 0.1 per game second and shows its percentage, then switches its own object off
 * once the value reaches 1.
 */
#include "flow/sliderfill.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void sliderfill::update() {
  Slider* bar = sliderimage.get();
  if (!bar) {
    logMissing(boundFieldName(*this, &sliderimage));
    return;
  }
  bar->setValue(bar->value() + engine().time().deltaTime / 10.0f);
  with(*this, &sliderfill::percnt, [&](Text& t) { t.text = PercentText::p0(bar->value()); });
  if (bar->value() >= 1.0f) {
    gameObject().setActive(false);
    // Emptied after use, so that the next activation fills from 0 instead of ending on its first
    // frame.
    bar->setValue(0);
  }
}

void sliderfill::bind(TypeBuilder<sliderfill>& t) {
  t.field("sliderimage", &sliderfill::sliderimage);
  t.field("percnt", &sliderfill::percnt);
}

}  // namespace hh
