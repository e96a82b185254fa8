#pragma once
// The loading point of the truck's trailer: a trigger volume that takes each arriving animal
// aboard. A collider tagged "animal" (the animal is its parent) or "animal1" (the animal is its
// grandparent) is loaded: the point's marker renderer is hidden, the collider is re-tagged
// "Untagged" and switched off (so each collider loads once), the animal becomes a child of the
// point where it stands, its LedAnimalController is disabled, its clip goes to "Idle" and its body
// turns kinematic; then `GameManager::count` goes up by one and the load check runs.
//
// Load check: once `count` reaches `GameManager::totalcount` the level is handed to the truck
// (`_player`, LevelTruck::takeTheWheel: vehicle camera on, on-foot camera, `_back` and animal
// controls off, drive controls on, body released) and `_nextarrows` becomes the level's destination
// marker (`_nextpoints`); before that `GameManager::percount` goes up by one, so the level
// controller hands over the next animal. Either way `_nextarrows` is shown and `count` is written
// to the debug log.
//
// `_nextpoints` reads "LeveNo" N and takes entry N - 1 of `_nextdestinations`; a level number
// without an entry leaves `_nextarrows` as it is and writes a debug line.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class LevelTruck;

class TrailerLoadingPoint : public Behaviour {
 public:
  Ref<LevelTruck> _player;                   // the truck
  ObjectRef _nextarrows;                     // the marker shown after each loaded animal
  std::vector<ObjectRef> _nextdestinations;  // one destination marker per level number

  void onTriggerEnter(Collider& other) override;

  void _nextpoints();

  static void bind(TypeBuilder<TrailerLoadingPoint>& t);

 private:
  // Takes `animal` aboard through its collider `entering`; false when there is no animal.
  bool load(Collider& entering, GameObject* animal);
  void loadCheck();
  void handToTruck();
};

}  // namespace hh
