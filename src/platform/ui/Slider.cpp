/*
 * Keeps the value inside its range whichever of the three is written.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/TypeBuilder.h"

namespace hh {

void Slider::setValue(float v) {
  if (std::isnan(v)) v = min_;
  // std::clamp needs ordered bounds, so with minimum 5 and maximum 1 the value becomes 5.
  value_ = std::clamp(v, min_, std::max(min_, max_));
}

void Slider::setMinValue(float v) {
  min_ = v;
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

void Slider::bind(TypeBuilder<Slider>& t) {
  t.property("minValue", &Slider::minValue, &Slider::setMinValue);
  t.property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
  t.property("value", &Slider::value, &Slider::setValue);
}

}  // namespace hh
