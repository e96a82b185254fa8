/*
 * Adds Speed once per frame, so the time to fill depends on the frame rate, and schedules the
 * scene load when the slider is full. check is the latch: it stays 1 until reset(), so frames
 * during the one-second delay cannot schedule wait() again.
 */
#include "flow/FramePacedLoadingBar.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "scene/SceneManager.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void FramePacedLoadingBar::reset() {
  currentValue_ = 0;
  check = 0;
}

void FramePacedLoadingBar::update() {
  setCurrentValue(currentValue_ + Speed);
}

void FramePacedLoadingBar::setCurrentValue(float value) {
  currentValue_ = value;
  Slider* bar = slider.get();
  if (!bar) {
    // The finish test below reads the slider, so without one the load is not scheduled.
    logMissing(boundFieldName(*this, &slider));
    return;
  }
  bar->setValue(engine().timeScale() * value / 100.0f);
  with(*this, &FramePacedLoadingBar::displayText,
       [&](Text& t) { t.text = PercentText::p0(bar->value()); });
  // Tests what the slider holds, not value. With Speed 1 at time scale 1, value 99 is still too
  // low and 100 passes.
  if (bar->value() > 0.99f && bar->value() < 1.1f) {
    with(*this, &FramePacedLoadingBar::displayText, [](Text& t) { t.text = " Done "; });
    if (check == 0) {
      bar->setValue(1);
      check = 1;
      invoke(&FramePacedLoadingBar::wait, 1.0);
    }
  }
}

void FramePacedLoadingBar::wait() {
  setEachActive(*this, &FramePacedLoadingBar::Obj, false);
  engine().scenes().loadScene(Next_Scene);
}

void FramePacedLoadingBar::bind(TypeBuilder<FramePacedLoadingBar>& t) {
  t.field("Next_Scene", &FramePacedLoadingBar::Next_Scene);
  t.field("Obj", &FramePacedLoadingBar::Obj);
  t.field("slider", &FramePacedLoadingBar::slider);
  t.field("displayText", &FramePacedLoadingBar::displayText);
  t.field("Speed", &FramePacedLoadingBar::Speed);
  t.readonly("currentValue", &FramePacedLoadingBar::currentValue);
  t.field("check", &FramePacedLoadingBar::check);
  t.op("wait", &FramePacedLoadingBar::wait);
}

}  // namespace hh
