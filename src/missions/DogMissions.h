#pragma once
// The dog mode's mission manager ("MDog", "DogLevel", its levels from data): a MissionManager
// that never sets the time scale and takes the led dog's controller on `anim` itself, whatever
// the level's start says. The other fields are the scene's dogs, cameras and level objects the
// level starts switch.

#include "core/Handle.h"
#include "missions/MissionManager.h"

namespace hh {

class DogMissions : public MissionManager {
 public:
  static inline Ref<DogMissions> dogManager;  // set on creation

  ObjectRef rccCamera;  // the vehicle camera
  ObjectRef firstdog;
  ObjectRef seconddog;
  ObjectRef truckdog;
  ObjectRef truckcontrolls;
  ObjectRef Dogcontrols;  // the animal controls
  ObjectRef truckdesti;
  ObjectRef arrowlevel5;
  ObjectRef came1;
  ObjectRef came2;
  ObjectRef came3;

  void awake() override;

  static void bind(TypeBuilder<DogMissions>& t);

 protected:
  const Rules& rules() const override;
};

}  // namespace hh
