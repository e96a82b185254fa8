/*
 * Fits the shared MissionManager flow to the bear mode: the base class asks rules() how to behave,
 * and the inherited up and kick actions are bound under the operation names _upmoveLion and
 * _kickLion.
 */
#include "missions/BearMissions.h"

#include "core/TypeBuilder.h"
#include "kits/FollowCamera.h"

namespace hh {

const MissionManager::Rules& BearMissions::rules() const {
  // The three empty entries keep the default controller lookups. Being static, the object outlives
  // the call that returns a reference to it.
  static const Rules bear{kBear, TimeScale::Never, {}, {}, {}};
  return bear;
}

void BearMissions::bind(TypeBuilder<BearMissions>& t) {
  t.field("_targetLionCam", &BearMissions::_targetLionCam);
  t.field("rccCamera", &BearMissions::rccCamera);
  t.field("firstlion", &BearMissions::firstlion);
  t.field("secondlion", &BearMissions::secondlion);
  t.field("trucklion", &BearMissions::trucklion);
  t.field("trucklion2", &BearMissions::trucklion2);
  t.field("truckcontrolls", &BearMissions::truckcontrolls);
  t.field("lioncontrols", &BearMissions::lioncontrols);
  t.field("arrowlevel3", &BearMissions::arrowlevel3);
  t.field("came1", &BearMissions::came1);
  t.op("_upmoveLion", &BearMissions::animalUp);
  t.op("_kickLion", &BearMissions::animalKick);
}

}  // namespace hh
