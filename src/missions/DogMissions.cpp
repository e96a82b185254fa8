#include "missions/DogMissions.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "missions/MissionSteps.h"
#include "missions/TruckZones.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

namespace hh {

namespace {
constexpr const char* kWho = "DogManager";

const ModeKeys& dog() {
  return kModes[kDog];
}
}  // namespace

void DogMissions::awake() {
  dogManager = this;
}

void DogMissions::start() {
  if (mission::enterLevel(engine(), dog(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void DogMissions::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), dog(), {_levels, _type, _time, _target, anim}, kWho);
  if (!level) return;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

// The dog manager never searches ancestors and writes nothing when `anim` has no controller.
void DogMissions::_upmoveLion() {
  if (LedAnimalController* c = mission::controllerOf(anim, false, "")) c->_downstate();
}

void DogMissions::_idle() {
  if (LedAnimalController* c = mission::controllerOf(anim, false, "")) c->up();
}

void DogMissions::_kickLion() {
  if (LedAnimalController* c = mission::controllerOf(anim, false, "")) c->Kick();
}

void DogMissions::bind(TypeBuilder<DogMissions>& t) {
  t.field("_levels", &DogMissions::_levels);
  t.field("_player", &DogMissions::_player);
  t.field("_type", &DogMissions::_type);
  t.field("_time", &DogMissions::_time);
  t.field("_target", &DogMissions::_target);
  t.field("_assighntargets", &DogMissions::_assighntargets);
  t.field("back", &DogMissions::back);
  t.field("rccCamera", &DogMissions::rccCamera);
  t.field("anim", &DogMissions::anim);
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
  t.op("_textoflevel", &DogMissions::_textoflevel);
  t.op("_upmoveLion", &DogMissions::_upmoveLion);
  t.op("_idle", &DogMissions::_idle);
  t.op("_kickLion", &DogMissions::_kickLion);
}

}  // namespace hh
