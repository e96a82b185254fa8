#include "scene/Camera.h"

#include "core/TypeBuilder.h"

namespace hh {

void Camera::bind(TypeBuilder<Camera>& t) {
  t.field("depth", &Camera::depth);
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("clearColor", &Camera::clearColor);
}

}  // namespace hh
