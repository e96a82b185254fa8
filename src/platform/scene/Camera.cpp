/*
 * Registers the camera's public fields by name with the type builder, each bound straight to its
 * member.
 */
#include "scene/Camera.h"

#include "core/TypeBuilder.h"

namespace hh {

void Camera::bind(TypeBuilder<Camera>& t) {
  t.field("depth", &Camera::depth);
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("clearColor", &Camera::clearColor);
  t.field("fogDistance", &Camera::fogDistance);
  t.field("nearClip", &Camera::nearClip);
}

}  // namespace hh
