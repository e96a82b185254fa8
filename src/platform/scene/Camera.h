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
  // How far the air lets one see (metres): at this distance a thing is 63 % lost in the haze of
  // the sky's horizon colour. A map's camera high above the land sets it far out.
  float fogDistance = 220;
  // Nothing nearer than this (metres) is drawn. The depth buffer's precision follows it: a
  // camera hundreds of metres above the land sets it far out, so the roads and the water still
  // lie clearly above the grass.
  float nearClip = 0.3f;

  static void bind(TypeBuilder<Camera>& t);
};

}  // namespace hh
