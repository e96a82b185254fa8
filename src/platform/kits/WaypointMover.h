#pragma once
// Moves its object along `waypoints` (objects, world positions read as it goes) at `speed`
// units per second, facing the way it goes, looping back to the first point after the last.
// Steps with the physics: through its Rigidbody when it has one (make it kinematic), else
// through the transform. pause(seconds) stops it for that much scaled time, or until
// resume() when seconds is 0.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class WaypointMover : public Behaviour {
 public:
  std::vector<ObjectRef> waypoints;
  float speed = 5;
  bool loop = true;
  bool faceTravel = true;

  bool paused() const { return paused_; }
  // true pauses with no time limit, false resumes (the driver's `set`).
  void setPaused(bool paused);
  void pause(float seconds);
  void resume();
  // Index of the waypoint being approached.
  int targetIndex() const { return index_; }

  void fixedUpdate() override;

  static void bind(TypeBuilder<WaypointMover>& t);

 private:
  bool nextTarget(Vec3& out);
  void place(Vec3 position, Vec3 heading);

  int index_ = 0;
  bool paused_ = false;
  float pauseLeft_ = 0;  // 0 with paused_: until resumed
};

}  // namespace hh
