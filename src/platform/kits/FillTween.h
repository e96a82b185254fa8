#pragma once
// Runs the fill amount of the Image on its object from 0 to 1 over `seconds` of real time each
// time it is enabled (a burst of confetti plays out by it), then holds it at 1. Real time, so it
// plays on over a paused level.

#include "core/Behaviour.h"

namespace hh {

class FillTween : public Behaviour {
 public:
  float seconds = 2.5f;

  void onEnable() override;
  void update() override;

  static void bind(TypeBuilder<FillTween>& t);

 private:
  double elapsed_ = 0;
};

}  // namespace hh
