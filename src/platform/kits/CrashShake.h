#pragma once
// Shakes the cameras that follow its object (every enabled FollowCamera whose target is this
// object, on an object with an enabled Camera: what else follows it, a guiding arrow or a seat
// on the truck's bed, stays still) when it crashes: a collision that changes the velocity of the
// Rigidbody on its object by `minSpeed` m/s or more within one physics step. The shake grows with
// the knock and is full, `strength` metres, at twice `minSpeed`. Scraping along a wall or rolling
// over a kerb changes the velocity little and shakes nothing.

#include "core/Behaviour.h"
#include "core/Math.h"

namespace hh {

class CrashShake : public Behaviour {
 public:
  float minSpeed = 4;
  float strength = 0.5f;

  // The velocity change of the last crash (0 before any).
  float lastKnock() const { return lastKnock_; }

  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;

  static void bind(TypeBuilder<CrashShake>& t);

 private:
  Vec3 before_;  // the body's velocity as the step began
  float lastKnock_ = 0;
};

}  // namespace hh
