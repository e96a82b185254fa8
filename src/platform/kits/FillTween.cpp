/*
 * Adds up unscaled frame time from each enabling and sets the image's fill to the elapsed share of
 * the duration.
 */
#include "kits/FillTween.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "ui/Image.h"

namespace hh {

void FillTween::onEnable() {
  elapsed_ = 0;
  if (auto* image = gameObject().getComponent<Image>()) image->setFillAmount(0);
}

void FillTween::update() {
  elapsed_ += engine().time().unscaledDeltaTime;
  auto* image = gameObject().getComponent<Image>();
  if (!image) return;
  // A duration of zero or less counts as finished, which also avoids dividing by zero.
  double progress = seconds > 0 ? elapsed_ / seconds : 1.0;
  image->setFillAmount(static_cast<float>(std::clamp(progress, 0.0, 1.0)));
}

void FillTween::bind(TypeBuilder<FillTween>& t) {
  t.field("seconds", &FillTween::seconds);
}

}  // namespace hh
