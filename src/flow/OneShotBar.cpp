/*
 * Advances a slider, writes its value as a percentage into a label and switches its own object off
 * when the bar is full.
 */
#include "flow/OneShotBar.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void OneShotBar::update() {
  Slider* bar = sliderimage.get();
  if (!bar) {
    logMissing(boundFieldName(*this, &sliderimage));
    return;
  }
  // A frame of 0.02 s adds 0.002, so going from 0 to 1 takes about ten seconds.
  bar->setValue(bar->value() + engine().time().deltaTime / 10.0f);
  with(*this, &OneShotBar::percnt, [&](Text& t) { t.text = PercentText::p0(bar->value()); });
  if (bar->value() >= 1.0f) {
    gameObject().setActive(false);
    bar->setValue(0);
  }
}

void OneShotBar::bind(TypeBuilder<OneShotBar>& t) {
  t.field("sliderimage", &OneShotBar::sliderimage);
  t.field("percnt", &OneShotBar::percnt);
}

}  // namespace hh
