#pragma once
// Keeps its object behind and above `target`: `distance` back along the target's horizontal
// facing, `height` above it, looking at the target. Runs in lateUpdate, after everything has
// moved. `smoothing` is how quickly it catches up (per second; 0 = sticks exactly). It snaps
// into place when enabled and when the target changes, so a camera reactivated far away does
// not sweep across the level.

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

  // Where the camera wants to be now, or its own position without a target.
  Vec3 desiredPosition() const;

  void onEnable() override;
  void lateUpdate() override;

  static void bind(TypeBuilder<FollowCamera>& t);

 private:
  void follow(float blend);
  HandleId followed_;
};

}  // namespace hh
