/*
 * Adapts the view's scale to the frame time: noteFrame() takes the median of each full window of
 * frames, then lowers the scale on trial, undoes a trial that gained too little, or raises it a
 * step.
 */
#include "render/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace hh {

void ViewScale::setFixed(float scale) {
  fixed_ = scale <= 0 ? 0 : std::clamp(scale, kMinimum, 1.0f);
}

void ViewScale::noteFrame(double seconds) {
  if (!automatic()) return;
  frames_[static_cast<std::size_t>(count_++)] = seconds;
  if (count_ < kWindow) return;
  count_ = 0;
  std::array<double, kWindow> sorted = frames_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  double typical = sorted[kWindow / 2];
  if (trialFrom_ > 0) {
    float from = trialFrom_;
    trialFrom_ = 0;
    // The floor rises to the restored scale, so the same fruitless reduction is not tried again.
    if (typical > trialFromFrame_ * (1 - kWorthwhile)) {
      scale_ = from;
      floor_ = from;
      return;
    }
  }
  // At scale 1, a budget of 16 and a median of 25.6 want sqrt(14.4 / 25.6) = 0.75, before the step
  // and floor limits.
  if (typical > budget_ * 1.02) {
    if (scale_ <= floor_) return;
    // What costs most scales with the pixels shaded, the square of the scale.
    auto wanted = static_cast<float>(scale_ * std::sqrt(budget_ * 0.9 / typical));
    trialFrom_ = scale_;
    trialFromFrame_ = typical;
    scale_ = std::max(floor_, std::min(wanted, scale_ - kStep));
  } else if (scale_ < 1 && typical < budget_ * 0.8) {
    float next = std::min(1.0f, scale_ + kStep);
    double predicted = typical * (next * next) / (scale_ * scale_);
    if (predicted < budget_ * 0.9) scale_ = next;
  }
}

}  // namespace hh
