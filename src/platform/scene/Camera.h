#pragma once
// A camera. The renderer draws from the enabled camera, active in the hierarchy, with the
// highest depth.

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Camera : public Component {
 public:
  float depth = 0;
  float fieldOfView = 60;
  Color clearColor{0.55f, 0.75f, 0.95f, 1};

  static void bind(TypeBuilder<Camera>& t);
};

}  // namespace hh
