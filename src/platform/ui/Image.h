#pragma once
// A UI image: a sprite by name, a tint colour and a fill amount (for gauges and bars).

#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Image : public Component {
 public:
  float fillAmount() const { return fillAmount_; }
  // Clamped into 0..1 on every write.
  void setFillAmount(float amount);

  Color color{1, 1, 1, 1};
  std::string sprite;

  static void bind(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

}  // namespace hh
