#pragma once
// The on-screen stick. While active it feeds the named input axes "Horizontal", "Vertical" and
// "run" (signed, 0 at rest) from, in order of precedence:
//   - a drag on the stick (drag / release, offsets in pixels from the stick's centre, up is
//     positive; `radius` pixels is full deflection);
//   - the keyboard: the Left / Right, Back / Forward and Run controls' keys (A / D or Left /
//     Right, S / W or Down / Up, Shift unless rebound);
//   - a gamepad, whose front-end writes the axes "GamepadHorizontal", "GamepadVertical" and
//     "GamepadRun".
// It writes an axis only when its own reading changes, so values set directly (the driver's
// `axis` command) hold while the stick is untouched. Going inactive returns what it fed to 0.

#include "core/Behaviour.h"

namespace hh {

class Joystick : public Behaviour {
 public:
  float radius = 80;
  // Full deflection beyond this fraction of `radius` also sets "run".
  float runThreshold = 0.95f;
  // For a stick that only steers (the truck's): a drag feeds "Horizontal" alone.
  bool steersOnly = false;

  // The axes as the game reads them this frame.
  float horizontal() const;
  float vertical() const;

  void drag(float dx, float dy);
  void release();

  void onDisable() override;
  void update() override;

  static void bind(TypeBuilder<Joystick>& t);

 private:
  struct Reading {
    float h = 0, v = 0, run = 0;
    bool operator==(const Reading&) const = default;
  };
  Reading read() const;
  void publish(const Reading& r);

  bool dragging_ = false;
  float dragX_ = 0, dragY_ = 0;
  Reading written_;
};

}  // namespace hh
