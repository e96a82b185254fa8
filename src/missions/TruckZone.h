#pragma once
// What a zone of the level does to the truck (TruckZones), declared on the zone itself. The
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
// A bay may also ask for a manoeuvre before its gauge fills (parking and hitch zones); until the
// truck meets every condition it asks for, the truck keeps its controls and the gauge stands:
//   - `insideLines`: the truck's footprint (its own box collider, seen from above) lies wholly
//     inside the zone's box;
//   - `lineUp` (degrees, 0: any): the truck stands along the bay's length (the zone's local z
//     axis) within this angle, its nose either way, or with `reverseIn` only pointing against
//     the bay's +z, the way in (the truck backed in);
//   - `stillBelow` (m/s, 0: any): the truck is slower than this;
//   - `hitchPoint` and `hitchTolerance` (m): the truck's tow ball (its child Body/Hitch/TowBall)
//     stands within the tolerance of this point, seen from above (the standing trailer's hitch).
// While the truck is lined up (inside its lines, at the angle, at the hitch point: all but the
// stillness) the zone's marker shows `linedUpColor`; otherwise the colour it had.
//   - `guided`: the guide line on the ground (GuideLine) leads the truck here while the zone is
//     active and not yet completed.
// A zone without one takes only the common steps (and a parking zone's hand-over to the animal).

#include <optional>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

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
  bool insideLines = false;
  float lineUp = 0;
  bool reverseIn = false;
  float stillBelow = 0;
  ObjectRef hitchPoint;
  float hitchTolerance = 0.5f;
  Color linedUpColor{0.2f, 0.85f, 0.3f, 1};

  // What the bay asks of the truck, as it stands now (each true when the bay does not ask it).
  struct Manoeuvre {
    bool linedUp = true;  // inside the lines, at the angle, at the hitch point
    bool still = true;
    bool met() const { return linedUp && still; }
  };
  Manoeuvre check(const GameObject& truck, float speed) const;
  // Whether the bay asks for anything beyond standing in it.
  bool asksManoeuvre() const;
  // Shows on the marker (a MeshRenderer on the zone's child `markerChild`) whether the truck is
  // lined up: `linedUpColor`, or the colour the marker had before.
  void showLinedUp(bool linedUp, std::size_t markerChild);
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
  std::optional<Color> restColor_;  // the marker's own colour, kept while it shows lined up
  bool completed_ = false;
};

}  // namespace hh
