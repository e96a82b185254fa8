#pragma once
// Keeps its object behind and above `target`: `distance` back along the target's horizontal
// facing, `height` above it, looking at the target. Runs in lateUpdate, after everything has
// moved. `smoothing` is how quickly it catches up (per second; 0 = sticks exactly). It snaps
// into place when enabled and when the target changes, so a camera reactivated far away does
// not sweep across the level. With `keepInFront`, a solid collider between the target and the
// camera (a wall, a building) brings the camera in front of it, so it never looks from inside.
// With `swingWhenReversing`, a target truck (TruckController) backing up faster than 1 m/s has
// the camera swing round to the side it backs towards, so the player sees where it goes.
// shake() jolts the camera: it trembles about where it follows, by up to `strength` metres,
// dying away over `shakeSeconds` of game time (paused, it holds still). The trembling is an
// offset on top of the follow, so it never drags the smoothed position along.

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
  float shakeSeconds = 0.45f;

  // Where the camera wants to be now, or its own position without a target.
  Vec3 desiredPosition() const;
  // Starts a shake of `strength` metres (a stronger one under way is kept).
  void shake(float strength);
  // The shake's offset this frame (zero when still).
  Vec3 shakeOffset() const { return offset_; }

  void onEnable() override;
  void lateUpdate() override;

  static void bind(TypeBuilder<FollowCamera>& t);

 private:
  void follow(float blend);
  Vec3 inFrontOfWalls(const GameObject& followed, Vec3 wanted) const;
  void tremble();
  HandleId followed_;
  float strength_ = 0, shakeLeft_ = 0;
  Vec3 offset_;
};

}  // namespace hh
