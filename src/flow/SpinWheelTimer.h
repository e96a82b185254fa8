#pragma once
// A timed hand-over: `t` seconds after activation it loads build index 1 (the spin wheel).

#include "core/Behaviour.h"

namespace hh {

class SpinWheelTimer : public Behaviour {
 public:
  int t = 0;  // seconds, scaled time

  void onEnable() override;
  void tt();

  static void bind(TypeBuilder<SpinWheelTimer>& b);
};

}  // namespace hh
