/*
 * Starts a scene load on enabling but holds its activation, while update() fills a bar at its own
 * pace. The first full bar releases the hold, so the scene cannot change earlier, however quickly
 * it loads.
 */
#include "flow/MainLoadingSlider.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "scene/SceneManager.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void MainLoadingSlider::onEnable() {
  // A load already held is kept, so enabling again does not start a second one.
  if (CK || load_) return;
  load_ = engine().scenes().loadSceneAsync(sceneName);
  if (load_) load_->allowSceneActivation = false;
}

void MainLoadingSlider::update() {
  Slider* bar = loading.get();
  if (!bar) {
    logMissing(boundFieldName(*this, &loading));
    return;
  }
  // With `time` at 10, a frame of 0.02 s adds 0.002; the test also avoids dividing by zero.
  float step = time > 0 ? engine().time().unscaledDeltaTime / static_cast<float>(time) : 1.0f;
  bar->setValue(bar->value() + step);
  with(*this, &MainLoadingSlider::loadingpercent,
       [&](Text& t) { t.text = PercentText::p0(bar->value()); });
  if (bar->value() < 0.99f) return;
  bar->setValue(1);
  with(*this, &MainLoadingSlider::loadingpercent, [](Text& t) { t.text = "Done!"; });
  // The next fill begins at once, keeping the bar moving if the load is not finished.
  bar->setValue(0);
  if (!CK && load_) load_->allowSceneActivation = true;
}

void MainLoadingSlider::bind(TypeBuilder<MainLoadingSlider>& t) {
  t.field("CK", &MainLoadingSlider::CK);
  t.field("loading", &MainLoadingSlider::loading);
  t.field("loadingpercent", &MainLoadingSlider::loadingpercent);
  t.field("sceneName", &MainLoadingSlider::sceneName);
  t.field("time", &MainLoadingSlider::time);
}

}  // namespace hh
