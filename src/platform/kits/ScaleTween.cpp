#include "kits/ScaleTween.h"

#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void ScaleTween::onEnable() {
  rest_ = transform().localScale();
  phase_ = 0;
}

void ScaleTween::onDisable() {
  transform().setLocalScale(rest_);
}

void ScaleTween::update() {
  if (!(period > 0)) return;
  phase_ = std::fmod(phase_ + engine().time().unscaledDeltaTime / period, 1.0);
  // 0 at rest, 1 at the peak, back to 0 at the end of each period.
  float swing = static_cast<float>(0.5 - 0.5 * std::cos(phase_ * 2 * 3.14159265358979));
  transform().setLocalScale(rest_ * (1 + amplitude * swing));
}

void ScaleTween::bind(TypeBuilder<ScaleTween>& t) {
  t.field("amplitude", &ScaleTween::amplitude);
  t.field("period", &ScaleTween::period);
}

}  // namespace hh
