/*
 * Adds the collider from a routine that start launches, so until the pause is over the object
 * exists without this collider.
 */
#include "world/DeferredMeshCollider.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "physics/MeshCollider.h"

namespace hh {

namespace {
constexpr double kAddAfter = 0.2;
}

void DeferredMeshCollider::start() {
  startRoutine(addLater());
}

Routine DeferredMeshCollider::addLater() {
  co_await WaitSeconds{kAddAfter};
  auto& mesh = gameObject().addComponent<MeshCollider>();
  mesh.setConvex(true);
  mesh.setInflateMesh(true);
}

void DeferredMeshCollider::bind(TypeBuilder<DeferredMeshCollider>&) {}

}  // namespace hh
