#pragma once
// A map seen from above, drawn in its Widget's rectangle: `span` metres of the world across
// the rectangle's width, `centre` (x, z) in its middle, north (+z) up. What it shows are
// `marks`, which game code writes (every frame, if it likes): rectangles turned by their yaw,
// dots, and pointers (a triangle along the yaw). Marks outside the rectangle are clipped.

#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

struct MapMark {
  enum class Shape { Rect, Dot, Pointer };
  Shape shape = Shape::Rect;
  float x = 0, z = 0;           // world position of the mark's centre
  float width = 1, length = 1;  // metres across and along the yaw (a dot: its diameter)
  float yaw = 0;                // degrees from +z towards +x
  Color color;
  bool keepInside = false;  // drawn at the rectangle's edge when outside (a far goal)
};

class MapView : public Component {
 public:
  float span = 150;
  Vec3 centre;  // x and z are used
  std::vector<MapMark> marks;

  int markCount() const { return static_cast<int>(marks.size()); }

  static void bind(TypeBuilder<MapView>& t);
};

}  // namespace hh
