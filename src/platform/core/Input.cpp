/*
 * Keeps current and pending input apart: front-ends change the pending side, queries read the
 * current one, and sample() carries one over to the other once per frame. A waiting capture
 * diverts the next key or pad button into captured_, where takeCaptured() collects it.
 */
#include "core/Input.h"

namespace hh {

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::keyDown(std::string_view k) const {
  return down_.contains(k);
}
bool Input::key(std::string_view k) const {
  // A key tapped and released between two samples is in down_ but not in held_.
  return held_.contains(k) || down_.contains(k);
}

bool Input::held(Control c) const {
  for (std::size_t s = 0; s < ControlBindings::kSlots; ++s) {
    const std::string& k = bindings_.slot(ControlBindings::Kind::Key, c, s);
    if (!k.empty() && key(k)) return true;
  }
  return false;
}

bool Input::pressed(Control c) const {
  for (std::size_t s = 0; s < ControlBindings::kSlots; ++s) {
    const std::string& k = bindings_.slot(ControlBindings::Kind::Key, c, s);
    if (!k.empty() && keyDown(k)) return true;
  }
  return false;
}

void Input::beginCapture(ControlBindings::Kind kind) {
  capturing_ = kind;
  captured_.reset();
}

std::optional<std::string> Input::takeCaptured() {
  std::optional<std::string> taken = std::move(captured_);
  // A moved-from optional still holds a value, so without this the next call would return a string
  // again.
  captured_.reset();
  return taken;
}

bool Input::offerPadButton(const std::string& button) {
  if (capturing_ != ControlBindings::Kind::Pad) return false;
  captured_ = button;
  capturing_.reset();
  pendingActive_ = true;
  return true;
}

bool Input::pressKey(const std::string& k, bool hold) {
  if (capturing_ == ControlBindings::Kind::Key) {
    captured_ = k;
    capturing_.reset();
    pendingActive_ = true;
    return true;
  }
  pendingDown_.insert(k);
  if (hold) pendingHeld_.insert(k);
  return false;
}

void Input::releaseKey(const std::string& k) {
  pendingHeld_.erase(k);
}

void Input::sample() {
  // Must come before the copies below, after which axes_ and mouse_ equal their pending values and
  // no change would show.
  active_ = pendingActive_ || !pendingDown_.empty() || axes_ != pendingAxes_ ||
            pendingTouches_ > 0 || (pendingMouse_ && !mouse_);
  pendingActive_ = false;
  axes_ = pendingAxes_;
  down_.clear();
  for (const auto& k : pendingDown_) {
    // held_ is still the previous frame's set here, so a repeated press of a key kept down is not
    // a new one.
    if (!held_.contains(k)) down_.insert(k);
  }
  pendingDown_.clear();
  held_ = pendingHeld_;
  touches_ = pendingTouches_;
  mousePrevious_ = mouse_;
  mouse_ = pendingMouse_;
}

}  // namespace hh
