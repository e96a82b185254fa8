/*
 * Bounds the fill amount and registers the image's fields for data.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>

#include "core/TypeBuilder.h"

namespace hh {

// NaN becomes 0 first, since std::clamp cannot bound it.
void Image::setFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::bind(TypeBuilder<Image>& t) {
  t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
  t.field("color", &Image::color);
  t.field("sprite", &Image::sprite);
}

}  // namespace hh
