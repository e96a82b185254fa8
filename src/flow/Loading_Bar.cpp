/*
 * Advances a bar by `Speed` on each update and, once it is nearly full, waits a second before
 * hiding the `Obj` objects and loading Next_Scene. update() passes through setCurrentValue(),
 * which moves the bar, writes the label and detects the end.
 */
#include "flow/Loading_Bar.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "scene/SceneManager.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {

void Loading_Bar::reset() {
  currentValue_ = 0;
  // Clearing `check` as well lets the next fill schedule the scene change again.
  check = 0;
}

void Loading_Bar::update() {
  setCurrentValue(currentValue_ + Speed);
}

void Loading_Bar::setCurrentValue(float value) {
  currentValue_ = value;
  Slider* bar = slider.get();
  if (!bar) {
    logMissing(boundFieldName(*this, &slider));
    return;
  }
  // At a time scale of 1, a value of 50 puts the bar at 0.5.
  bar->setValue(engine().timeScale() * value / 100.0f);
  with(*this, &Loading_Bar::displayText, [&](Text& t) { t.text = PercentText::p0(bar->value()); });
  if (bar->value() > 0.99f && bar->value() < 1.1f) {
    with(*this, &Loading_Bar::displayText, [](Text& t) { t.text = " Done "; });
    // The bar can stay in the full range for several updates, but wait() must be scheduled once.
    if (check == 0) {
      bar->setValue(1);
      check = 1;
      invoke(&Loading_Bar::wait, 1.0);
    }
  }
}

void Loading_Bar::wait() {
  setEachActive(*this, &Loading_Bar::Obj, false);
  engine().scenes().loadScene(Next_Scene);
}

void Loading_Bar::bind(TypeBuilder<Loading_Bar>& t) {
  t.field("Next_Scene", &Loading_Bar::Next_Scene);
  t.field("Obj", &Loading_Bar::Obj);
  t.field("slider", &Loading_Bar::slider);
  t.field("displayText", &Loading_Bar::displayText);
  t.field("Speed", &Loading_Bar::Speed);
  t.readonly("currentValue", &Loading_Bar::currentValue);
  t.field("check", &Loading_Bar::check);
  t.op("wait", &Loading_Bar::wait);
}

}  // namespace hh
