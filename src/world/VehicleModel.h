#pragma once
// Poses the vehicle model of the MeshRenderer on its object in each frame that is drawn (a pose
// only the picture reads):
//   - the wheels (parts WheelFL, WheelFR, WheelBL, WheelBR, and a trailer's WheelL, WheelR) roll
//     by the distance the object travelled along its forward axis since the last frame, over
//     `wheelRadius` (backwards when it reverses), so they turn with the road and stop with it;
//   - the front wheels steer as far as the TruckController on this object or an ancestor turns
//     its wheels;
//   - the Tailgate part swings down about its hinge while `tailgate`'s animator is enabled (the
//     missions enable it to open the truck), and back up when it is disabled.

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class Animator;
class Model;

class VehicleModel : public Behaviour {
 public:
  float wheelRadius = 0.5f;  // metres, at scale 1
  Ref<Animator> tailgate;

  void beforeDraw() override;

  // Degrees the wheels have rolled (forward positive), and how far the tailgate is open (0..1).
  float rolled() const { return rolled_; }
  float tailgateOpen() const { return open_; }

  static void bind(TypeBuilder<VehicleModel>& t);

 private:
  const Model* model_ = nullptr;
  int wheels_[6] = {-1, -1, -1, -1, -1, -1};  // FL, FR, BL, BR, L, R
  int gate_ = -1;
  bool placed_ = false;
  Vec3 last_;
  float rolled_ = 0, open_ = 0;
};

}  // namespace hh
