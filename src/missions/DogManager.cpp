#include "missions/DogManager.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "missions/MissionSteps.h"
#include "missions/playerscript.h"
#include "rewards/TimeCounter.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/Human_Controller1.h"

namespace hh {

namespace {
constexpr const char* kWho = "DogManager";

const ModeKeys& dog() {
  return kModes[kDog];
}
}  // namespace

void DogManager::awake() {
  dogManager = this;
}

void DogManager::start() {
  if (mission::enterLevel(engine(), dog(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void DogManager::_textoflevel() {
  static constexpr void (DogManager::*kRows[])() = {&DogManager::level1, &DogManager::level2,
                                                    &DogManager::level3, &DogManager::level4,
                                                    &DogManager::level5};
  if (mission::runLevelRow(*this, dog(), kRows) ||
      mission::startFromData(
          engine(), dog(),
          {_levels, _player, _type, _time, _target, truckcontrolls, Dogcontrols, rccCamera},
          kWho)) {
    startRoutine(mission::startTimerWhenTyped(_type, _time));
  }
}

// Levels 1 to 3 show no mission text.
void DogManager::level1() {
  mission::setMinutes(_time, 2, kWho);
  setActive(Dogcontrols, true, "DogManager: Dogcontrols");
  setActive(truckcontrolls, false, "DogManager: truckcontrolls");
  setActive(rccCamera, false, "DogManager: rccCamera");
  mission::arrowTo(_target, _assighntargets, 2, kWho);  // the yard at the police station
  anim = firstdog;
  setActive(came1, true, "DogManager: came1");
  setActive(_player, false, "DogManager: _player");
}

void DogManager::level2() {
  mission::setTimer(_time, 5, 50, kWho);
  setActive(_player, true, "DogManager: _player");
  mission::setKinematic(_player, false, "DogManager: _player");
  mission::arrowTo(_target, _assighntargets, 0, kWho);
  mission::vehicleCameraOn(rccCamera, kWho);
  setActive(Dogcontrols, false, "DogManager: Dogcontrols");
  setActive(truckcontrolls, true, "DogManager: truckcontrolls");
}

void DogManager::level3() {
  mission::setMinutes(_time, 2, kWho);
  setActive(_player, true, "DogManager: _player");
  setActive(Dogcontrols, true, "DogManager: Dogcontrols");
  setActive(truckcontrolls, false, "DogManager: truckcontrolls");
  setActive(rccCamera, false, "DogManager: rccCamera");
  mission::arrowAt(_target, truckdesti, kWho);  // the goal behind the parked truck
  anim = seconddog;
  setActive(came2, true, "DogManager: came2");
  mission::trailerOn(_player, kWho);
  setActive(truckdesti, true, "DogManager: truckdesti");
}

void DogManager::level4() {
  mission::showMission(_type, "Take Truck to police station.", kWho);
  mission::setMinutes(_time, 5, kWho);
  setActive(_player, true, "DogManager: _player");
  mission::vehicleFollowOn(rccCamera, kWho);
  setActive(truckdog, true, "DogManager: truckdog");
  anim = truckdog;
  mission::arrowTo(_target, _assighntargets, 1, kWho);
  mission::animatorEnabled(back, false, "DogManager: back");
  mission::trailerOn(_player, kWho);
}

// The dog rides in the truck and is led out on foot to the police man.
void DogManager::level5() {
  mission::showMission(_type, "Take Dog to near police man", kWho);
  mission::setTimer(_time, 2, 30, kWho);
  setActive(_player, true, "DogManager: _player");
  setActive(arrowlevel5, true, "DogManager: arrowlevel5");
  mission::arrowHidden(_target, kWho);
  mission::animatorEnabled(back, true, "DogManager: back");
  mission::behaviourEnabled<playerscript>(_player, false, "DogManager: _player's playerscript");
  mission::setKinematic(_player, true, "DogManager: _player");
  anim = truckdog;
  setActive(truckcontrolls, false, "DogManager: truckcontrolls");
  setActive(Dogcontrols, true, "DogManager: Dogcontrols");
  truckdog.with("DogManager: truckdog", [](GameObject& d) { d.setParent(nullptr, true); });
  mission::firstChildMeshCollider(truckdog, true, "DogManager: truckdog");
  mission::setKinematic(truckdog, false, "DogManager: truckdog");
  mission::behaviourEnabled<Human_Controller1>(truckdog, true, "DogManager: truckdog");
  setActive(truckdog, true, "DogManager: truckdog");
  setActive(came3, true, "DogManager: came3");
  setActive(rccCamera, false, "DogManager: rccCamera");
  mission::trailerOn(_player, kWho);
}

// The dog manager never searches ancestors and writes nothing when `anim` has no controller.
void DogManager::_upmoveLion() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->_downstate();
}

void DogManager::_idle() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->up();
}

void DogManager::_kickLion() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->Kick();
}

void DogManager::bind(TypeBuilder<DogManager>& t) {
  t.field("_levels", &DogManager::_levels);
  t.field("_player", &DogManager::_player);
  t.field("_type", &DogManager::_type);
  t.field("_time", &DogManager::_time);
  t.field("_target", &DogManager::_target);
  t.field("_assighntargets", &DogManager::_assighntargets);
  t.field("back", &DogManager::back);
  t.field("rccCamera", &DogManager::rccCamera);
  t.field("anim", &DogManager::anim);
  t.field("firstdog", &DogManager::firstdog);
  t.field("seconddog", &DogManager::seconddog);
  t.field("truckdog", &DogManager::truckdog);
  t.field("truckcontrolls", &DogManager::truckcontrolls);
  t.field("Dogcontrols", &DogManager::Dogcontrols);
  t.field("truckdesti", &DogManager::truckdesti);
  t.field("arrowlevel5", &DogManager::arrowlevel5);
  t.field("came1", &DogManager::came1);
  t.field("came2", &DogManager::came2);
  t.field("came3", &DogManager::came3);
  t.op("_textoflevel", &DogManager::_textoflevel);
  t.op("_upmoveLion", &DogManager::_upmoveLion);
  t.op("_idle", &DogManager::_idle);
  t.op("_kickLion", &DogManager::_kickLion);
}

}  // namespace hh
