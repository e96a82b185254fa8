#pragma once
// The tiger mode's mission manager ("MDeer", "DLevel", its levels from data): a MissionManager
// that sets the time scale to 1 on the level's first frame and, where a level's start asks for
// it, looks for the led tiger's controller on its ancestors too ("Human controller not found",
// with a lower-case c). The other fields are the scene's tigers, controls, cameras and level
// objects the level starts switch.

#include "core/Handle.h"
#include "missions/MissionManager.h"

namespace hh {

class FollowCamera;

class TigerMissions : public MissionManager {
 public:
  static inline Ref<TigerMissions> deerManager;  // set on creation

  ObjectRef animalcontrolls;
  ObjectRef _playercontrolls;     // the truck controls
  ObjectRef rcccam;               // the vehicle camera
  Ref<FollowCamera> _targetDeer;  // the animal camera
  ObjectRef cheeta1;
  ObjectRef cheeta2;
  ObjectRef cheeta3;
  ObjectRef seconpositiontruck;
  ObjectRef firstpositiontruck;
  ObjectRef firstcheetatruck;
  ObjectRef secondcheetatruck;

  void awake() override;

  static void bind(TypeBuilder<TigerMissions>& t);

 protected:
  const Rules& rules() const override;
};

}  // namespace hh
