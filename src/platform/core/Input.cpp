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
  return held_.contains(k) || down_.contains(k);
}

void Input::pressKey(const std::string& k, bool hold) {
  pendingDown_.insert(k);
  if (hold) pendingHeld_.insert(k);
}

void Input::releaseKey(const std::string& k) {
  pendingHeld_.erase(k);
}

void Input::sample() {
  active_ = pendingActive_ || !pendingDown_.empty() || axes_ != pendingAxes_ ||
            pendingTouches_ > 0 || (pendingMouse_ && !mouse_);
  pendingActive_ = false;
  axes_ = pendingAxes_;
  down_.clear();
  for (const auto& k : pendingDown_) {
    if (!held_.contains(k)) down_.insert(k);
  }
  pendingDown_.clear();
  held_ = pendingHeld_;
  touches_ = pendingTouches_;
  mousePrevious_ = mouse_;
  mouse_ = pendingMouse_;
}

}  // namespace hh
