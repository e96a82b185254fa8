#include "missions/SheepManager.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "rewards/TimeCounter.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/Human_Controller1.h"

namespace hh {

namespace {
constexpr const char* kWho = "SheepManager";
constexpr float kCamDistance = 8.36f;
constexpr float kCamHeight = 4.99f;

const ModeKeys& sheep() {
  return kModes[kSheep];
}
}  // namespace

void SheepManager::awake() {
  sheepManager = this;
}

void SheepManager::start() {
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), sheep(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void SheepManager::_textoflevel() {
  static constexpr void (SheepManager::*kRows[])() = {&SheepManager::level1, &SheepManager::level2,
                                                      &SheepManager::level3, &SheepManager::level4,
                                                      &SheepManager::level5};
  if (mission::runLevelRow(*this, sheep(), kRows) ||
      mission::startFromData(
          engine(), sheep(),
          {_levels, _player, _type, _time, _target, _playercontrolls, animalcontrolls, rcccam},
          kWho)) {
    startRoutine(mission::startTimerWhenTyped(_type, _time));
  }
}

void SheepManager::level1() {
  mission::showMission(_type, "Take Goat towards Farm", kWho);
  mission::setTimer(_time, 3, 30, kWho);
  setActive(animalcontrolls, true, "SheepManager: animalcontrolls");
  setActive(_playercontrolls, false, "SheepManager: _playercontrolls");
  setActive(rcccam, false, "SheepManager: rcccam");
  mission::animalCameraOn(_targetSheep, sheep1st, kCamDistance, kCamHeight, kWho);
  anim = sheep1st;
  mission::setKinematic(_player, true, "SheepManager: _player");
  setActive(_player, false, "SheepManager: _player");
}

void SheepManager::level2() {
  mission::showMission(_type, "Join Truck With Truck Trailor", kWho);
  mission::setTimer(_time, 3, 30, kWho);
  setActive(_player, true, "SheepManager: _player");
  mission::setKinematic(_player, false, "SheepManager: _player");
  mission::arrowTo(_target, _assighntargets, 0, kWho);
  mission::vehicleCameraOn(rcccam, kWho);
  setActive(animalcontrolls, false, "SheepManager: animalcontrolls");
  setActive(_playercontrolls, true, "SheepManager: _playercontrolls");
}

// Levels 3 and 4: lead an animal on foot to the standing truck.
void SheepManager::loadingLevel(ObjectRef animal) {
  mission::setTimer(_time, 3, 30, kWho);
  setActive(_player, true, "SheepManager: _player");
  mission::setKinematic(_player, true, "SheepManager: _player");
  mission::animalCameraOn(_targetSheep, animal, kCamDistance, kCamHeight, kWho);
  setActive(animalcontrolls, true, "SheepManager: animalcontrolls");
  setActive(_playercontrolls, false, "SheepManager: _playercontrolls");
  setActive(rcccam, false, "SheepManager: rcccam");
  mission::trailerOn(_player, kWho);
  mission::animatorEnabled(back, true, "SheepManager: back");
}

void SheepManager::level3() {
  mission::showMission(_type, "Take Goat to the truck", kWho);
  loadingLevel(goat1st);
  setActive(seconpositiontruck, true, "SheepManager: seconpositiontruck");
  mission::arrowAt(_target, seconpositiontruck, kWho);
}

void SheepManager::level4() {
  mission::showMission(_type, "Take Sheep to the truck", kWho);
  loadingLevel(sheep2nd);
  // The up and kick buttons act on this level's animal; level 3's is the data's initial `anim`.
  anim = sheep2nd;
  setActive(firstpositiontruck, true, "SheepManager: firstpositiontruck");
  setActive(_trucksheep2, true, "SheepManager: _trucksheep2");
  mission::arrowAt(_target, firstpositiontruck, kWho);
}

void SheepManager::level5() {
  mission::showMission(_type, "Drive truck to the Destination.", kWho);
  mission::setTimer(_time, 5, 50, kWho);
  setActive(_player, true, "SheepManager: _player");
  setActive(_playercontrolls, true, "SheepManager: _playercontrolls");
  mission::vehicleFollowOn(rcccam, kWho);
  mission::trailerOn(_player, kWho);
  setActive(_trucksheep1, true, "SheepManager: _trucksheep1");
  setActive(_trucksheep2, true, "SheepManager: _trucksheep2");
  mission::arrowTo(_target, _assighntargets, 1, kWho);
  mission::animatorEnabled(back, false, "SheepManager: back");
}

// The sheep manager never searches ancestors and writes nothing when `anim` has no controller.
void SheepManager::_upmoveSheep() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->_downstate();
}

void SheepManager::_idle() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->up();
}

void SheepManager::_kickSheep() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->Kick();
}

void SheepManager::bind(TypeBuilder<SheepManager>& t) {
  t.field("_levels", &SheepManager::_levels);
  t.field("_player", &SheepManager::_player);
  t.field("_type", &SheepManager::_type);
  t.field("_time", &SheepManager::_time);
  t.field("_target", &SheepManager::_target);
  t.field("_assighntargets", &SheepManager::_assighntargets);
  t.field("animalcontrolls", &SheepManager::animalcontrolls);
  t.field("_playercontrolls", &SheepManager::_playercontrolls);
  t.field("rcccam", &SheepManager::rcccam);
  t.field("_targetSheep", &SheepManager::_targetSheep);
  t.field("back", &SheepManager::back);
  t.field("anim", &SheepManager::anim);
  t.field("sheep1st", &SheepManager::sheep1st);
  t.field("goat1st", &SheepManager::goat1st);
  t.field("sheep2nd", &SheepManager::sheep2nd);
  t.field("_trucksheep1", &SheepManager::_trucksheep1);
  t.field("_trucksheep2", &SheepManager::_trucksheep2);
  t.field("seconpositiontruck", &SheepManager::seconpositiontruck);
  t.field("firstpositiontruck", &SheepManager::firstpositiontruck);
  t.op("_textoflevel", &SheepManager::_textoflevel);
  t.op("_upmoveSheep", &SheepManager::_upmoveSheep);
  t.op("_idle", &SheepManager::_idle);
  t.op("_kickSheep", &SheepManager::_kickSheep);
}

}  // namespace hh
