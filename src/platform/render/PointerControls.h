#pragma once
// The mouse (or a finger) as the game's touch: the pointer going down on a button presses it,
// and going up releases it and, when the pointer is still over that button, taps it (the click
// bindings run, as a tap on a phone). Going down on a virtual joystick drags its stick instead:
// the offset from the stick's centre, over its radius, gives the stick's axes (x to the right,
// y up, inside the unit circle) until the pointer goes up. While the pointer is down the game
// sees one touch and the primary mouse button held. The stick turns the drag into the game's
// axes itself (Joystick::drag, full deflection at the edge of the drawn stick).

#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class Button;
class Component;
class Input;
class UiLayout;

class PointerControls {
 public:
  explicit PointerControls(Input& input) : input_(input) {}

  void down(const UiLayout& layout, float x, float y);
  void move(float x, float y);
  void up(const UiLayout& layout, float x, float y);

  // The button held down now, or nullptr.
  Button* held() const;
  bool dragging() const { return dragging_; }
  // The stick's axes (x, y) while dragging, zero otherwise.
  Vec3 stick() const { return stick_; }

 private:
  void writeStick(Vec3 axes);

  Input& input_;
  Ref<Button> held_;
  Ref<Component> joystick_;
  bool dragging_ = false;
  float centreX_ = 0, centreY_ = 0, radius_ = 1;
  Vec3 stick_;
};

}  // namespace hh
