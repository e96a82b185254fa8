/*
 * Counts val up on a self-repeating delayed call, shows it on a slider and as a percentage, and
 * starts loading Next_Scene when the slider passes 0.99.
 */
#include "flow/BackgroundLoadingBar.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "scene/SceneManager.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void BackgroundLoadingBar::onEnable() {
  val = 0;
  // Delayed calls outlive deactivation; without this every re-activation would add a chain.
  cancelInvoke(&BackgroundLoadingBar::UpDate);
  UpDate();
}

void BackgroundLoadingBar::UpDate() {
  val += Speed;
  if (Slider* bar = slider.get()) {
    // A val of 10000 gives 0.5, so the bar passes 0.99 only once val is beyond 19800.
    bar->setValue(val / 10000.0f * 0.5f);
    with(*this, &BackgroundLoadingBar::displayText,
         [&](Text& t) { t.text = PercentText::p0(bar->value()); });
    if (bar->value() > 0.99f && bar->value() < 1.11f) {
      with(*this, &BackgroundLoadingBar::displayText, [](Text& t) { t.text = " Done "; });
      // Keeps later ticks in this range from starting the load again.
      if (check == 0) {
        if (auto load = engine().scenes().loadSceneAsync(Next_Scene)) {
          load->allowSceneActivation = true;
        }
        bar->setValue(1);
        check = 1;
      }
    }
  } else {
    logMissing(boundFieldName(*this, &slider));
  }
  // Reschedules even without a slider or after the load has begun, so the chain does not end by
  // itself.
  invoke(&BackgroundLoadingBar::UpDate, 0.001);
}

void BackgroundLoadingBar::bind(TypeBuilder<BackgroundLoadingBar>& t) {
  t.field("Next_Scene", &BackgroundLoadingBar::Next_Scene);
  t.field("slider", &BackgroundLoadingBar::slider);
  t.field("displayText", &BackgroundLoadingBar::displayText);
  t.field("Speed", &BackgroundLoadingBar::Speed);
  t.field("val", &BackgroundLoadingBar::val);
  t.field("check", &BackgroundLoadingBar::check);
  t.op("UpDate", &BackgroundLoadingBar::UpDate);
}

}  // namespace hh
