#pragma once
// Pulses its object's scale while enabled (the highlight of a UI button): the scale swings
// between its resting value and (1 + amplitude) times it, once every `period` seconds of real
// time, so it pulses in paused menus too. Disabling puts the resting scale back.

#include "core/Behaviour.h"
#include "core/Math.h"

namespace hh {

class ScaleTween : public Behaviour {
 public:
  float amplitude = 0.1f;
  float period = 1;

  // The scale the object rests at (taken when the tween is enabled).
  Vec3 restScale() const { return rest_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void bind(TypeBuilder<ScaleTween>& t);

 private:
  Vec3 rest_ = Vec3::one();
  double phase_ = 0;
};

}  // namespace hh
