/*
 * Enters the rigid body and the colliders in the type registry, each with the name of its base;
 * Collider comes before the four shapes that build on it.
 */
#include "physics/PhysicsTypes.h"

#include "core/TypeBuilder.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace hh {

void registerPhysicsTypes(TypeRegistry& r) {
  r.add<Rigidbody>("Rigidbody", "Behaviour");
  r.add<Collider>("Collider", "Behaviour");
  r.add<BoxCollider>("BoxCollider", "Collider");
  r.add<SphereCollider>("SphereCollider", "Collider");
  r.add<CapsuleCollider>("CapsuleCollider", "Collider");
  r.add<MeshCollider>("MeshCollider", "Collider");
}

}  // namespace hh
