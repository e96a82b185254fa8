#pragma once
// The truck's engine note follows its speed: every frame the AudioSource on its object plays at
// a pitch that climbs from `idlePitch` at a standstill to `topPitch` at `topSpeed` m/s (forward
// or in reverse) of the TruckController on its object, and holds there beyond it.

#include "core/Behaviour.h"

namespace hh {

class EnginePitch : public Behaviour {
 public:
  float idlePitch = 0.8f;
  float topPitch = 1.9f;
  float topSpeed = 20;

  // The pitch for `speed` m/s.
  float pitchAt(float speed) const;

  void update() override;

  static void bind(TypeBuilder<EnginePitch>& t);
};

}  // namespace hh
