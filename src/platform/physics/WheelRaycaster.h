#pragma once
// Casts a vehicle's wheel rays past triggers and the vehicle's own body. Four rays a truck a
// physics step: boxes, which nearly everything a wheel stands on is, are hit exactly with a
// slab test; any other shape goes through Bullet's general ray test.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

class btCollisionObject;
class btCollisionWorld;

namespace hh {

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& self)
      : world_(world), self_(self) {}

  // The nearest solid the segment from..to meets, or nullptr when there is none.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const btCollisionObject& self_;
};

}  // namespace hh
