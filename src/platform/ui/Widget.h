#pragma once
// Where a screen element sits: a rectangle anchored to a point of its parent's rectangle (the
// screen for top-level panels), in reference pixels of a 1280x720 screen, scaled to the window.

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Widget : public Component {
 public:
  Vec3 anchor{0.5f, 0.5f, 0};  // x, y in 0..1 of the parent rectangle (0,0 is top-left)
  Vec3 offset;                 // x, y pixels from the anchor to the rectangle's centre
  Vec3 size{100, 40, 0};       // width, height in pixels
  Color background{0, 0, 0, 0};
  int order = 0;  // drawing order among siblings

  static void bind(TypeBuilder<Widget>& t);
};

}  // namespace hh
