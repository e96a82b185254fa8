/*
 * Fits the shared MissionManager flow to the dog mode. One lookup, on the animal itself and
 * without a report, serves all three animal actions, and the instance is published for other code
 * on creation.
 */
#include "missions/DogMissions.h"

#include "core/TypeBuilder.h"

namespace hh {

const MissionManager::Rules& DogMissions::rules() const {
  constexpr Lookup onTheDog{Search::OnAnimal, Report::Never};
  // The same lookup is given three times so that up, idle and kick all ignore a level's wish for
  // an ancestor search.
  static const Rules dog{kDog, TimeScale::Never, onTheDog, onTheDog, onTheDog};
  return dog;
}

void DogMissions::awake() {
  // The base set-up runs first, so dogManager is published only once that is complete.
  MissionManager::awake();
  dogManager = this;
}

void DogMissions::bind(TypeBuilder<DogMissions>& t) {
  t.field("rccCamera", &DogMissions::rccCamera);
  t.field("firstdog", &DogMissions::firstdog);
  t.field("seconddog", &DogMissions::seconddog);
  t.field("truckdog", &DogMissions::truckdog);
  t.field("truckcontrolls", &DogMissions::truckcontrolls);
  t.field("Dogcontrols", &DogMissions::Dogcontrols);
  t.field("truckdesti", &DogMissions::truckdesti);
  t.field("arrowlevel5", &DogMissions::arrowlevel5);
  t.field("came1", &DogMissions::came1);
  t.field("came2", &DogMissions::came2);
  t.field("came3", &DogMissions::came3);
  t.op("_upmoveLion", &DogMissions::animalUp);
  t.op("_kickLion", &DogMissions::animalKick);
}

}  // namespace hh
