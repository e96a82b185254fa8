/*
 * Supplies the tiger mode's rules to MissionManager and publishes the awakened manager through the
 * static deerManager, after the base class has done its own waking. bind() ties members to the
 * names they are looked up by.
 */
#include "missions/TigerMissions.h"

#include "core/TypeBuilder.h"
#include "kits/FollowCamera.h"

namespace hh {

const MissionManager::Rules& TigerMissions::rules() const {
  // Built on the first call and shared by every instance, so the returned reference stays valid
  // after the call.
  static const Rules tiger{kTiger, TimeScale::FirstFrame, {}, {}, {}, "Human controller not found"};
  return tiger;
}

void TigerMissions::awake() {
  MissionManager::awake();
  deerManager = this;
}

void TigerMissions::bind(TypeBuilder<TigerMissions>& t) {
  t.field("animalcontrolls", &TigerMissions::animalcontrolls);
  t.field("_playercontrolls", &TigerMissions::_playercontrolls);
  t.field("rcccam", &TigerMissions::rcccam);
  t.field("_targetDeer", &TigerMissions::_targetDeer);
  t.field("cheeta1", &TigerMissions::cheeta1);
  t.field("cheeta2", &TigerMissions::cheeta2);
  t.field("cheeta3", &TigerMissions::cheeta3);
  t.field("seconpositiontruck", &TigerMissions::seconpositiontruck);
  t.field("firstpositiontruck", &TigerMissions::firstpositiontruck);
  t.field("firstcheetatruck", &TigerMissions::firstcheetatruck);
  t.field("secondcheetatruck", &TigerMissions::secondcheetatruck);
  // These two operations run animalUp and animalKick, which come from the base class.
  t.op("_upmoveSheep", &TigerMissions::animalUp);
  t.op("_kickSheep", &TigerMissions::animalKick);
}

}  // namespace hh
