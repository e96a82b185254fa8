// Physics components and the platform kits, listed once. Bases come before derived types.

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/FollowCamera.h"
#include "platform/Joystick.h"
#include "platform/MeshCollider.h"
#include "platform/Rigidbody.h"
#include "platform/ScaleTween.h"
#include "platform/SphereCollider.h"
#include "platform/TruckController.h"
#include "platform/TypeBuilder.h"
#include "platform/WaypointMover.h"
#include "platform/WheelSpinner.h"

namespace hh {

// Pairs the rigid body, the colliders and the movement and input components with the names that
// data files use for them, and adds them to the registry passed in. Behaviour is not added here,
// so the caller must have registered it first, as registerPlatformTypes() does.
void registerPhysicsTypes(TypeRegistry& r) {
  r.add<Rigidbody>("Rigidbody", "Behaviour");
  // The four shapes that follow name Collider as their base.
  r.add<Collider>("Collider", "Behaviour");
  r.add<BoxCollider>("BoxCollider", "Collider");
  r.add<SphereCollider>("SphereCollider", "Collider");
  r.add<CapsuleCollider>("CapsuleCollider", "Collider");
  r.add<MeshCollider>("MeshCollider", "Collider");
  r.add<TruckController>("TruckController", "Behaviour");
  r.add<FollowCamera>("FollowCamera", "Behaviour");
  r.add<Joystick>("Joystick", "Behaviour");
  r.add<WaypointMover>("WaypointMover", "Behaviour");
  r.add<WheelSpinner>("WheelSpinner", "Behaviour");
  r.add<ScaleTween>("ScaleTween", "Behaviour");
}

}  // namespace hh
