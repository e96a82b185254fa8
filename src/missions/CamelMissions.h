#pragma once
// The camel mode's mission manager ("MCow", "CLevel", its levels from data): a MissionManager
// that sets the time scale to 1 on the level's first frame and turns the vehicle camera object
// `rcccam` off, on creation and again on the first frame before the level starts. Where a
// level's start asks for it, up and kick look for the led camel's controller on its ancestors
// too ("Human Controller not found"), and idle acts only in those levels: elsewhere the camel
// returns to rest when its action ends. The other fields are the scene's camels, controls,
// cameras and level objects the level starts switch.

#include "core/Handle.h"
#include "missions/MissionManager.h"

namespace hh {

class FollowCamera;

class CamelMissions : public MissionManager {
 public:
  static inline Ref<CamelMissions> cowManager;  // set on creation

  ObjectRef next;  // shown by the truck when the level-2 hitch completes
  ObjectRef animalcontrolls;
  ObjectRef _playercontrolls;      // the truck controls
  ObjectRef rcccam;                // the vehicle camera
  Ref<FollowCamera> _targetSheep;  // the animal camera
  ObjectRef _1stlevelcow;
  ObjectRef camal1st;
  ObjectRef camal2nd;
  ObjectRef camal3rd;
  ObjectRef firstcamaltruck;
  ObjectRef secondcamaltruck;
  ObjectRef seconpositiontruck;
  ObjectRef firstpositiontruck;

  void awake() override;

  static void bind(TypeBuilder<CamelMissions>& t);

 protected:
  const Rules& rules() const override;
  void beforeLevel() override;
};

}  // namespace hh
