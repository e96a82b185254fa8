#pragma once
// A one-shot bar: it grows by a tenth of the scaled frame time every frame and, once full,
// hides its own object and empties itself, so the next activation starts from 0.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Slider;
class Text;

class OneShotBar : public Behaviour {
 public:
  Ref<Slider> sliderimage;
  Ref<Text> percnt;

  void update() override;

  static void bind(TypeBuilder<OneShotBar>& t);
};

}  // namespace hh
