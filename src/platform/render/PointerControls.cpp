/*
 * Turns pointer events into either a stick drag or a button press, decided in down() and kept
 * until up(). Both also report the touch and the mouse button to the input.
 */
#include "render/PointerControls.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Input.h"
#include "kits/Joystick.h"
#include "render/UiLayout.h"
#include "ui/Button.h"

namespace hh {
namespace {

Joystick* joystickOn(GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* j = dynamic_cast<Joystick*>(c.get())) return j;
  }
  return nullptr;
}

}  // namespace

Button* PointerControls::held() const {
  return held_.get();
}

void PointerControls::down(const UiLayout& layout, float x, float y) {
  input_.setTouchCount(1);
  input_.setMouseButton(true);
  // The stick is looked up first, so it wins over a button at the same point.
  if (const UiNode* stick = layout.nodeWithTypeAt("Joystick", x, y)) {
    joystick_ = joystickOn(*stick->object);
    dragging_ = true;
    centreX_ = stick->rect.centerX();
    centreY_ = stick->rect.centerY();
    radius_ = std::max(1.0f, std::min(stick->rect.w, stick->rect.h) / 2);
    move(x, y);
    return;
  }
  if (Button* b = layout.buttonAt(x, y)) {
    held_ = b;
    b->press();
  }
}

void PointerControls::move(float x, float y) {
  if (!dragging_) return;
  // Screen y grows downward, hence the swapped difference. With radius 50, a pointer 30 right of
  // and 40 above the centre gives (0.6, 0.8).
  Vec3 axes{(x - centreX_) / radius_, (centreY_ - y) / radius_, 0};
  if (axes.length() > 1) axes = axes.normalized();
  writeStick(axes);
}

void PointerControls::up(const UiLayout& layout, float x, float y) {
  input_.setTouchCount(0);
  input_.setMouseButton(false);
  if (dragging_) {
    dragging_ = false;
    // Has to run while joystick_ is still set, or the stick would not be let go.
    writeStick({});
    joystick_ = nullptr;
  }
  if (Button* b = held_.get()) {
    // Cleared before the calls below, so held() is already null while they run.
    held_ = nullptr;
    b->release();
    if (layout.buttonAt(x, y) == b) b->click();
  }
}

void PointerControls::writeStick(Vec3 axes) {
  stick_ = axes;
  // The cast holds because joystick_ is only ever filled from joystickOn().
  auto* j = static_cast<Joystick*>(joystick_.get());
  if (!j) return;
  if (axes == Vec3{}) {
    j->release();
  } else {
    // The stick measures its drag in reference pixels, full deflection at its own radius.
    j->drag(axes.x * j->radius, axes.y * j->radius);
  }
}

}  // namespace hh
