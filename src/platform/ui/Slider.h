#pragma once
// A slider (progress bars use it too). The value is clamped into minValue..maxValue on every
// write, and again when the range changes.

#include "core/Component.h"

namespace hh {

class Slider : public Component {
 public:
  float value() const { return value_; }
  void setValue(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);

  static void bind(TypeBuilder<Slider>& t);

 private:
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
};

}  // namespace hh
