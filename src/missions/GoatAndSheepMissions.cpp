/*
 * Supplies the fixed rules the shared MissionManager logic runs this mode with, records the
 * manager in a static handle on awake, and gives the scene data its field and action names.
 */
#include "missions/GoatAndSheepMissions.h"

#include "core/TypeBuilder.h"
#include "kits/FollowCamera.h"

namespace hh {

const MissionManager::Rules& GoatAndSheepMissions::rules() const {
  constexpr Lookup onTheAnimal{Search::OnAnimal, Report::Never};
  // One lookup serves up, idle and kick alike. The rules are a function static because the caller
  // gets a reference that must outlive this call.
  static const Rules sheep{kSheep, TimeScale::FirstFrame, onTheAnimal, onTheAnimal, onTheAnimal};
  return sheep;
}

void GoatAndSheepMissions::awake() {
  MissionManager::awake();
  sheepManager = this;
}

void GoatAndSheepMissions::bind(TypeBuilder<GoatAndSheepMissions>& t) {
  t.field("animalcontrolls", &GoatAndSheepMissions::animalcontrolls);
  t.field("_playercontrolls", &GoatAndSheepMissions::_playercontrolls);
  t.field("rcccam", &GoatAndSheepMissions::rcccam);
  t.field("_targetSheep", &GoatAndSheepMissions::_targetSheep);
  t.field("sheep1st", &GoatAndSheepMissions::sheep1st);
  t.field("goat1st", &GoatAndSheepMissions::goat1st);
  t.field("sheep2nd", &GoatAndSheepMissions::sheep2nd);
  t.field("_trucksheep1", &GoatAndSheepMissions::_trucksheep1);
  t.field("_trucksheep2", &GoatAndSheepMissions::_trucksheep2);
  t.field("seconpositiontruck", &GoatAndSheepMissions::seconpositiontruck);
  t.field("firstpositiontruck", &GoatAndSheepMissions::firstpositiontruck);
  // Both actions are inherited from MissionManager; only the names the scene calls them by belong
  // to this mode.
  t.op("_upmoveSheep", &GoatAndSheepMissions::animalUp);
  t.op("_kickSheep", &GoatAndSheepMissions::animalKick);
}

}  // namespace hh
