/*
 * Gives its object a convex, inflated mesh collider a fifth of a second after start, adding it
 * from a coroutine rather than in start itself.
 */
#include "world/addcollider.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "physics/MeshCollider.h"

namespace hh {

namespace {
constexpr double kAddAfter = 0.2;
}

void addcollider::start() {
  startRoutine(addLater());
}

Routine addcollider::addLater() {
  co_await WaitSeconds{kAddAfter};
  auto& mesh = gameObject().addComponent<MeshCollider>();
  mesh.setConvex(true);
  mesh.setInflateMesh(true);
}

void addcollider::bind(TypeBuilder<addcollider>&) {}

}  // namespace hh
