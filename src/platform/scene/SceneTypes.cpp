/*
 * Adds the scene layer's classes to the registry, each under a name and the name of its base given
 * as text, so the bases must be registered before this runs.
 */
#include "scene/SceneTypes.h"

#include "core/TypeBuilder.h"
#include "scene/Animation.h"
#include "scene/Animator.h"
#include "scene/Camera.h"
#include "scene/MeshRenderer.h"
#include "scene/ParticleEmitter.h"
#include "scene/Sunlight.h"

namespace hh {

void registerSceneTypes(TypeRegistry& r) {
  r.add<Camera>("Camera", "Component");
  r.add<MeshRenderer>("MeshRenderer", "Component");
  r.add<Animator>("Animator", "Component");
  r.add<Animation>("Animation", "Component");
  r.add<ParticleEmitter>("ParticleEmitter", "Behaviour");
  r.add<Sunlight>("Sunlight", "Component");
}

}  // namespace hh
