#pragma once
// Keeps its object behind and above `target`: `distance` back along the target's horizontal
// facing, `height` above it, looking at the target. Runs in lateUpdate, after everything has
// moved. `smoothing` is how quickly it catches up (per second; 0 = sticks exactly). It snaps
// into place when enabled and when the target changes, so a camera reactivated far away does
// not sweep across the level. With `keepInFront`, a solid collider between the target and the
// camera (a wall, a building) brings the camera in front of it, so it never looks from inside.
// With `swingWhenReversing`, a target truck (TruckController) backing up faster than 1 m/s has
// the camera swing round to the side it backs towards, so the player sees where it goes.

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class FollowCamera : public Behaviour {
 public:
  ObjectRef target;
  float distance = 10;
  float height = 5;
  float smoothing = 5;
  bool keepInFront = false;
  bool swingWhenReversing = false;

  // Where the camera wants to be now, or its own position without a target.
  Vec3 desiredPosition() const;

  void onEnable() override;
  void lateUpdate() override;

  static void bind(TypeBuilder<FollowCamera>& t);

 private:
  void follow(float blend);
  Vec3 inFrontOfWalls(const GameObject& followed, Vec3 wanted) const;
  HandleId followed_;
};

}  // namespace hh
