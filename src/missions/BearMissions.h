#pragma once
// The bear mode's mission manager ("MLion", "LLevel", its levels from data): a MissionManager
// that never sets the time scale, has no static instance and, where a level's start asks for
// it, looks for the led bear's controller on its ancestors too ("Human Controller not found").
// The other fields are the scene's bears, seats and level objects the level starts switch.

#include "core/Handle.h"
#include "missions/MissionManager.h"

namespace hh {

class FollowCamera;

class BearMissions : public MissionManager {
 public:
  Ref<FollowCamera> _targetLionCam;  // the animal camera
  ObjectRef rccCamera;               // the vehicle camera
  ObjectRef firstlion;
  ObjectRef secondlion;
  ObjectRef trucklion;
  ObjectRef trucklion2;
  ObjectRef truckcontrolls;
  ObjectRef lioncontrols;  // the animal controls
  ObjectRef arrowlevel3;
  ObjectRef came1;

  static void bind(TypeBuilder<BearMissions>& t);

 protected:
  const Rules& rules() const override;
};

}  // namespace hh
