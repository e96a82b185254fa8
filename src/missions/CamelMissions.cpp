/*
 * Fits the shared MissionManager flow to the camel mode. The rules set the time scale and the
 * controller lookups, while awake and beforeLevel add the one extra step of keeping the vehicle
 * camera off until the level starts.
 */
#include "missions/CamelMissions.h"

#include "core/TypeBuilder.h"
#include "kits/FollowCamera.h"

namespace hh {

const MissionManager::Rules& CamelMissions::rules() const {
  // Of the three lookups only the middle one, for idle, departs from the default: it acts only
  // where the level's start asks for the ancestor search.
  static const Rules camel{kCamel, TimeScale::FirstFrame, {}, {Search::OnlyIfLevelAsks}, {}};
  return camel;
}

void CamelMissions::awake() {
  MissionManager::awake();
  cowManager = this;
  setActive(*this, &CamelMissions::rcccam, false);
}

// Runs ahead of the level start, so a start that switches rcccam on has the last word.
void CamelMissions::beforeLevel() {
  setActive(*this, &CamelMissions::rcccam, false);
}

void CamelMissions::bind(TypeBuilder<CamelMissions>& t) {
  t.field("next", &CamelMissions::next);
  t.field("animalcontrolls", &CamelMissions::animalcontrolls);
  t.field("_playercontrolls", &CamelMissions::_playercontrolls);
  t.field("rcccam", &CamelMissions::rcccam);
  t.field("_targetSheep", &CamelMissions::_targetSheep);
  t.field("_1stlevelcow", &CamelMissions::_1stlevelcow);
  t.field("camal1st", &CamelMissions::camal1st);
  t.field("camal2nd", &CamelMissions::camal2nd);
  t.field("camal3rd", &CamelMissions::camal3rd);
  t.field("firstcamaltruck", &CamelMissions::firstcamaltruck);
  t.field("secondcamaltruck", &CamelMissions::secondcamaltruck);
  t.field("seconpositiontruck", &CamelMissions::seconpositiontruck);
  t.field("firstpositiontruck", &CamelMissions::firstpositiontruck);
  t.op("_upmoveSheep", &CamelMissions::animalUp);
  t.op("_kickSheep", &CamelMissions::animalKick);
}

}  // namespace hh
