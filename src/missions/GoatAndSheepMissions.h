#pragma once
// The goat and sheep mode's mission manager ("MSheep", "SLevel", its levels from data): a
// MissionManager that sets the time scale to 1 on the level's first frame and takes the led
// animal's controller on `anim` itself, whatever the level's start says. The other fields are
// the scene's animals, controls, cameras and level objects the level starts switch.

#include "core/Handle.h"
#include "missions/MissionManager.h"

namespace hh {

class FollowCamera;

class GoatAndSheepMissions : public MissionManager {
 public:
  static inline Ref<GoatAndSheepMissions> sheepManager;  // set on creation

  ObjectRef animalcontrolls;
  ObjectRef _playercontrolls;      // the truck controls
  ObjectRef rcccam;                // the vehicle camera
  Ref<FollowCamera> _targetSheep;  // the animal camera
  ObjectRef sheep1st;
  ObjectRef goat1st;
  ObjectRef sheep2nd;
  ObjectRef _trucksheep1;
  ObjectRef _trucksheep2;
  ObjectRef seconpositiontruck;
  ObjectRef firstpositiontruck;

  void awake() override;

  static void bind(TypeBuilder<GoatAndSheepMissions>& t);

 protected:
  const Rules& rules() const override;
};

}  // namespace hh
