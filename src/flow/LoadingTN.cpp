/*
 * Fills a bar through a delayed call that queues itself again, and starts loading Next_Scene once
 * the bar is nearly full. Enabling restarts the fill, while `check` keeps its value, so a later
 * activation does not request the scene again.
 */
#include "flow/LoadingTN.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "scene/SceneManager.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void LoadingTN::onEnable() {
  val = 0;
  // Delayed calls outlive deactivation; without this every re-activation would add a chain.
  cancelInvoke(&LoadingTN::UpDate);
  UpDate();
}

void LoadingTN::UpDate() {
  val += Speed;
  if (Slider* bar = slider.get()) {
    // A `val` of 10000 gives 0.5 and 20000 gives 1.
    bar->setValue(val / 10000.0f * 0.5f);
    with(*this, &LoadingTN::displayText, [&](Text& t) { t.text = PercentText::p0(bar->value()); });
    if (bar->value() > 0.99f && bar->value() < 1.11f) {
      with(*this, &LoadingTN::displayText, [](Text& t) { t.text = " Done "; });
      // UpDate keeps running after the bar is full; this test keeps it from starting a load on
      // every pass.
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
  // Queued even when the slider is missing, so the bar picks up if one appears.
  invoke(&LoadingTN::UpDate, 0.001);
}

void LoadingTN::bind(TypeBuilder<LoadingTN>& t) {
  t.field("Next_Scene", &LoadingTN::Next_Scene);
  t.field("slider", &LoadingTN::slider);
  t.field("displayText", &LoadingTN::displayText);
  t.field("Speed", &LoadingTN::Speed);
  t.field("val", &LoadingTN::val);
  t.field("check", &LoadingTN::check);
  t.op("UpDate", &LoadingTN::UpDate);
}

}  // namespace hh
