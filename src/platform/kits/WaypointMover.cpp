/*
 * Each physics step turns speed into a distance and spends it along the path: nextTarget finds the
 * point to approach, fixedUpdate works out how far the distance reaches, and place moves the
 * object. index_ carries the progress from step to step and stays put during a pause.
 */
#include "kits/WaypointMover.h"

#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/Rigidbody.h"

namespace hh {

void WaypointMover::setPaused(bool paused) {
  if (paused) {
    pause(0);
  } else {
    resume();
  }
}

void WaypointMover::pause(float seconds) {
  paused_ = true;
  // Zero, negative and non-finite times all become 0, an open-ended pause, replacing any time that
  // was left.
  pauseLeft_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void WaypointMover::resume() {
  paused_ = false;
  pauseLeft_ = 0;
}

// The position of the waypoint being approached; skips missing ones. False when none is left.
bool WaypointMover::nextTarget(Vec3& out) {
  int n = static_cast<int>(waypoints.size());
  // The bound ends the search after one lap when a looping list holds only missing objects.
  for (int tries = 0; tries < n; ++tries) {
    if (index_ >= n) {
      if (!loop) return false;
      index_ = 0;
    }
    if (GameObject* w = waypoints[static_cast<std::size_t>(index_)].get()) {
      out = w->transform().position();
      return true;
    }
    ++index_;
  }
  return false;
}

void WaypointMover::place(Vec3 position, Vec3 heading) {
  auto* body = gameObject().getComponent<Rigidbody>();
  Vec3 flat{heading.x, 0, heading.z};
  // Height is dropped from the heading, so the object stays level on slopes and a purely vertical
  // move keeps its rotation.
  bool turn = faceTravel && flat.length() > 1e-5f;
  if (body && body->inWorld()) {
    body->movePosition(position);
    if (turn) body->moveRotation(Quat::lookRotation(flat));
    return;
  }
  transform().setPosition(position);
  if (turn) transform().setRotation(Quat::lookRotation(flat));
}

void WaypointMover::fixedUpdate() {
  float dt = engine().time().deltaTime;
  if (paused_) {
    if (pauseLeft_ <= 0) return;
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;
    // The step in which the time runs out also moves, by a full step's distance.
    resume();
  }
  auto* body = gameObject().getComponent<Rigidbody>();
  Vec3 here = body ? body->position() : transform().position();
  float travel = speed * dt;
  Vec3 target;
  // A few waypoints may be passed in one step; the bound keeps a degenerate path finite.
  for (std::size_t hops = 0; hops <= waypoints.size() && travel > 0; ++hops) {
    if (!nextTarget(target)) return;
    Vec3 to = target - here;
    float gap = to.length();
    if (gap > travel) {
      // Goes part of the way: with 1 unit to travel and a gap of 4, a quarter of it.
      place(here + to * (travel / gap), to);
      return;
    }
    here = target;
    // The rest goes towards the next point: 1 unit less a gap of 0.3 leaves 0.7.
    travel -= gap;
    ++index_;
    if (gap > 1e-5f) place(here, to);
  }
}

void WaypointMover::bind(TypeBuilder<WaypointMover>& t) {
  t.field("waypoints", &WaypointMover::waypoints);
  t.field("speed", &WaypointMover::speed);
  t.field("loop", &WaypointMover::loop);
  t.field("faceTravel", &WaypointMover::faceTravel);
  t.property("paused", &WaypointMover::paused, &WaypointMover::setPaused);
  t.readonly("targetIndex", &WaypointMover::targetIndex);
  t.op("Pause", &WaypointMover::pause);
  t.op("Resume", &WaypointMover::resume);
}

}  // namespace hh
