/*
 * Each update builds one reading from the current input and hands it to publish, which compares it
 * with the last one written and sets only the axes that differ. drag and release just store state,
 * so they reach the axes at the next update. horizontal and vertical read the shared axes, not the
 * stick's own reading.
 */
#include "kits/Joystick.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {
namespace {
float keys(const Input& in, Control minus, Control plus) {
  return (in.held(plus) ? 1.0f : 0.0f) - (in.held(minus) ? 1.0f : 0.0f);
}
}  // namespace

float Joystick::horizontal() const {
  return attached() ? engine().input().axis("Horizontal") : 0;
}
float Joystick::vertical() const {
  return attached() ? engine().input().axis("Vertical") : 0;
}

void Joystick::drag(float dx, float dy) {
  // A NaN or infinite offset leaves the previous drag in force.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  dragging_ = true;
  dragX_ = dx;
  dragY_ = dy;
}

void Joystick::release() {
  dragging_ = false;
}

Joystick::Reading Joystick::read() const {
  const Input& in = engine().input();
  Reading r;
  if (dragging_ && radius > 0) {
    float x = dragX_ / radius, y = dragY_ / radius;
    float len = std::sqrt(x * x + y * y);
    // A drag past the rim keeps its direction at length 1: with radius 80, (120, 0) gives x = 1,
    // while len stays 1.5 for the run test.
    if (len > 1) x /= len, y /= len;
    r = {x, steersOnly ? 0.0f : y, !steersOnly && len >= runThreshold ? 1.0f : 0.0f};
    return r;
  }
  r.h = keys(in, Control::Left, Control::Right);
  r.v = keys(in, Control::Back, Control::Forward);
  r.run = in.held(Control::Run) ? 1.0f : 0.0f;
  // Keys that cancel out, such as Left with Right, also let the gamepad through.
  if (r == Reading{}) {
    r = {in.axis("GamepadHorizontal"), in.axis("GamepadVertical"), in.axis("GamepadRun")};
    r.h = std::clamp(r.h, -1.0f, 1.0f);
    r.v = std::clamp(r.v, -1.0f, 1.0f);
    r.run = std::clamp(r.run, -1.0f, 1.0f);
  }
  return r;
}

void Joystick::publish(const Reading& r) {
  Input& in = engine().input();
  if (r.h != written_.h) in.setAxis("Horizontal", r.h);
  if (r.v != written_.v) in.setAxis("Vertical", r.v);
  if (r.run != written_.run) in.setAxis("run", r.run);
  written_ = r;
}

void Joystick::update() {
  publish(read());
}

void Joystick::onDisable() {
  dragging_ = false;
  publish({});
}

void Joystick::bind(TypeBuilder<Joystick>& t) {
  t.field("radius", &Joystick::radius);
  t.field("runThreshold", &Joystick::runThreshold);
  t.field("steersOnly", &Joystick::steersOnly);
  t.readonly("horizontal", &Joystick::horizontal);
  t.readonly("vertical", &Joystick::vertical);
  t.op("Release", &Joystick::release);
}

}  // namespace hh
