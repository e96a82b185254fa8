#pragma once
// What a zone of the level does to the truck (playerscript), declared on the zone itself. The
// zone is a trigger volume found by its tag ("parking", "park1", "Anim", "Finish"); this
// component says what its full gauge, or for a finish zone its entry, does beyond the steps
// every zone of its tag takes (freezing the truck, hiding its pedals, filling the gauge):
//   - `completesLevel`: the zone's completion: its first child shows, its second hides, and the
//     level-complete screen follows `completeAfter` seconds later (0: at once). A parking zone
//     also switches the animal controls off.
//   - `writesFlag`: a progress flag written 1 by that completion (the next mode's unlock flag
//     that the level opens beyond its own mode's, such as "BeerUnlockMission").
//   - `raisesUnlock` (finish zones): entering raises the mode's unlock count to the next level
//     when it stands at the level played, without completing anything.
//   - `frees` (parking zones): the animal a full gauge hands to the player: its controller on,
//     its body free, the mesh collider on its first child on.
//   - `putsTruckAway` (parking zones): a full gauge drops the truck out of sight (local height
//     -250.8), for a level that needs it no more.
//   - `keepsVehicleCamera` (parking zones): the view stays on the truck after the hand-over.
//   - `marksYellow`: the zone's marker turns yellow while the truck stands in it (on entry for
//     a finish zone).
//   - `after` (hitch zones): what takes the truck's place when the trailer is joined.
//   - `hides` (parking zones): what a full gauge puts away, such as the truck's guiding arrow
//     once the player leads the animal on foot.
//   - `fillSeconds`: seconds of game time the gauge takes from empty to full in this zone.
//   - `guided`: the guide line on the ground (GuideLine) leads the truck here while the zone is
//     active and not yet completed.
// A zone without one takes only the common steps (and a parking zone's hand-over to the animal).

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class TruckZone : public Behaviour {
 public:
  static constexpr float kDefaultFillSeconds = 4;  // 0.005 of the gauge at every 0.02 s step

  bool completesLevel = false;
  float completeAfter = 5;
  std::string writesFlag;
  bool raisesUnlock = false;
  ObjectRef frees;
  bool putsTruckAway = false;
  bool keepsVehicleCamera = false;
  bool marksYellow = false;
  std::vector<ObjectRef> after;
  std::vector<ObjectRef> hides;
  float fillSeconds = kDefaultFillSeconds;
  bool guided = false;

  // The gauge's growth at one physics step of `stepSeconds` in this zone: all of it at once
  // when `fillSeconds` is not above 0 (with a debug line).
  float fillStep(float stepSeconds) const;

  // Set by the truck once the zone's gauge (or, for a finish zone, its entry) has done what it
  // does; a completed zone leads the guide no more.
  bool completed() const { return completed_; }
  void markCompleted() { completed_ = true; }

  static void bind(TypeBuilder<TruckZone>& t);

 private:
  bool completed_ = false;
};

}  // namespace hh
