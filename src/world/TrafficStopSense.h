#pragma once
// The stopping sense of a traffic car. It sits on a child of the car that carries the car's
// trigger volume; the car itself (the parent) carries the WaypointMover. While a collider tagged
// "Player" (the truck) or "traffic" (another car), or belonging to a body so tagged (the truck's
// trailer), stays in the volume the wheel spinners
// `_tires` stop and the mover is paused with no time limit; when it leaves, the mover resumes and
// the wheels turn again. A car also resumes when what held it vanishes from the volume without
// leaving it (destroyed or deactivated, which ends a contact without an exit).
//
// Every frame the car is kept upright: its rotation becomes a turn about the vertical axis alone.
//
// A car stands at its start until the level's "Get ready" cover has lifted (the cover of the
// scene's level timer, TimeCounter), so the traffic of a level runs from the moment the player
// gets control, whether the level was opened from its button or reached from the level before.
// In a scene without a covered timer the car goes at once.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class WaypointMover;
class WheelSpinner;

class TrafficStopSense : public Behaviour {
 public:
  std::vector<Ref<WheelSpinner>> _tires;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void bind(TypeBuilder<TrafficStopSense>& t);

 private:
  static bool holds(const Collider& other);
  WaypointMover* mover();
  void stop();
  void go();
  // Pauses or resumes the mover and the wheels: the car stands while it is held or covered.
  void apply();
  void setTires(bool on);

  bool held_ = false;          // this car is paused by something in its volume
  bool heldThisStep_ = false;  // a stay arrived in the last physics step
  bool standing_ = false;      // the wheels have been stopped
  bool missingReported_ = false;
  ObjectRef cover_;  // the level's "Get ready" cover, while the car waits for it to lift
};

}  // namespace hh
