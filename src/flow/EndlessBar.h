#pragma once
// An endless bar: every frame it grows by a tenth of the scaled frame time and shows its
// percentage. It never stops by itself.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Slider;
class Text;

class EndlessBar : public Behaviour {
 public:
  Ref<Slider> fill;
  Ref<Text> percentage;

  void update() override;

  static void bind(TypeBuilder<EndlessBar>& t);
};

}  // namespace hh
