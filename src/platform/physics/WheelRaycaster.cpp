/*
 * Answers Bullet's vehicle with the nearest hit of castSegment, filtered to solid objects other
 * than the vehicle's own body.
 */
#include "physics/WheelRaycaster.h"

#include <btBulletCollisionCommon.h>

#include "physics/SegmentCast.h"

namespace hh {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  SegmentHit hit = castSegment(world_, from, to, [this](const btCollisionObject& o) {
    return &o != &self_ && o.hasContactResponse();
  });
  if (!hit.object) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, hit.fraction);
  result.m_hitNormalInWorld = hit.normal.normalized();
  result.m_distFraction = hit.fraction;
  // The vehicle uses the result as a btRigidBody, so a hit object of another kind is represented
  // by Bullet's shared fixed body.
  auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(hit.object));
  return body ? body : &btTypedConstraint::getFixedBody();
}

}  // namespace hh
