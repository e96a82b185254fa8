#include "missions/DeerManager.h"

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
constexpr const char* kWho = "DeerManager";
constexpr float kCamDistance = 8.36f;
constexpr float kCamHeight = 4.99f;

const ModeKeys& tiger() {
  return kModes[kTiger];
}
}  // namespace

void DeerManager::awake() {
  deerManager = this;
}

void DeerManager::start() {
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), tiger(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void DeerManager::_textoflevel() {
  static constexpr void (DeerManager::*kRows[])() = {&DeerManager::level1, &DeerManager::level2,
                                                     &DeerManager::level3, &DeerManager::level4,
                                                     &DeerManager::level5};
  if (mission::runLevelRow(*this, tiger(), kRows) ||
      mission::startFromData(
          engine(), tiger(),
          {_levels, _player, _type, _time, _target, _playercontrolls, animalcontrolls, rcccam},
          kWho)) {
    startRoutine(mission::startTimerWhenTyped(_type, _time));
  }
}

void DeerManager::level1() {
  mission::showMission(_type, "Take Tiger towards Destination", kWho);
  mission::setTimer(_time, 5, 30, kWho);
  setActive(animalcontrolls, true, "DeerManager: animalcontrolls");
  setActive(_playercontrolls, false, "DeerManager: _playercontrolls");
  setActive(rcccam, false, "DeerManager: rcccam");
  mission::animalCameraOn(_targetDeer, cheeta1, kCamDistance, kCamHeight, kWho);
  anim = cheeta1;
  mission::setKinematic(_player, true, "DeerManager: _player");
}

void DeerManager::level2() {
  mission::showMission(_type, "Join Truck With Truck Trailor", kWho);
  mission::setTimer(_time, 3, 60, kWho);
  setActive(_player, true, "DeerManager: _player");
  mission::setKinematic(_player, false, "DeerManager: _player");
  mission::arrowTo(_target, _assighntargets, 0, kWho);
  mission::vehicleCameraOn(rcccam, kWho);
  setActive(animalcontrolls, false, "DeerManager: animalcontrolls");
  setActive(_playercontrolls, true, "DeerManager: _playercontrolls");
}

// Levels 3 and 4: lead a tiger on foot to the standing truck (5:30, then the seconds become
// 20); the level then points the arrow at its loading point behind the trailer.
void DeerManager::loadingLevel(ObjectRef animal) {
  mission::setTimer(_time, 5, 30, kWho);
  setActive(_player, true, "DeerManager: _player");
  mission::setKinematic(_player, true, "DeerManager: _player");
  mission::animalCameraOn(_targetDeer, animal, kCamDistance, kCamHeight, kWho);
  setActive(animalcontrolls, true, "DeerManager: animalcontrolls");
  setActive(_playercontrolls, false, "DeerManager: _playercontrolls");
  mission::trailerOn(_player, kWho);
  setActive(rcccam, false, "DeerManager: rcccam");
  mission::setSeconds(_time, 20, kWho);
}

void DeerManager::level3() {
  mission::showMission(_type, "Take 1st Tiger to truck", kWho);
  loadingLevel(cheeta2);
  setActive(seconpositiontruck, true, "DeerManager: seconpositiontruck");
  mission::arrowAt(_target, seconpositiontruck, kWho);
}

void DeerManager::level4() {
  mission::showMission(_type, "Take 2nd Tiger to truck", kWho);
  loadingLevel(cheeta3);
  // The up and kick buttons act on this level's animal; level 3's is the data's initial `anim`.
  anim = cheeta3;
  setActive(firstpositiontruck, true, "DeerManager: firstpositiontruck");
  setActive(secondcheetatruck, true, "DeerManager: secondcheetatruck");
  mission::arrowAt(_target, firstpositiontruck, kWho);
}

void DeerManager::level5() {
  mission::showMission(_type, "Drive truck to the Destination.", kWho);
  mission::setTimer(_time, 5, 50, kWho);
  setActive(_player, true, "DeerManager: _player");
  setActive(_playercontrolls, true, "DeerManager: _playercontrolls");
  mission::vehicleFollowOn(rcccam, kWho);
  mission::trailerOn(_player, kWho);
  setActive(firstcheetatruck, true, "DeerManager: firstcheetatruck");
  setActive(secondcheetatruck, true, "DeerManager: secondcheetatruck");
  mission::arrowTo(_target, _assighntargets, 1, kWho);
  mission::animatorEnabled(back, false, "DeerManager: back");
}

namespace {
// Levels 1, 2, 4 and 5 find the controller on `anim` or an ancestor; level 3 on `anim` itself.
Human_Controller1* tigerController(Engine& engine, const ObjectRef& anim) {
  int level = engine.prefs().getInt(tiger().levelKey);
  bool ancestors = level == 1 || level == 2 || level == 4 || level == 5;
  return mission::controllerOf(anim, ancestors, ancestors ? "Human controller not found" : "");
}
}  // namespace

void DeerManager::_upmoveSheep() {
  if (Human_Controller1* c = tigerController(engine(), anim)) c->_downstate();
}

void DeerManager::_idle() {
  if (Human_Controller1* c = tigerController(engine(), anim)) c->up();
}

void DeerManager::_kickSheep() {
  if (Human_Controller1* c = tigerController(engine(), anim)) c->Kick();
}

void DeerManager::bind(TypeBuilder<DeerManager>& t) {
  t.field("_levels", &DeerManager::_levels);
  t.field("_player", &DeerManager::_player);
  t.field("_type", &DeerManager::_type);
  t.field("_time", &DeerManager::_time);
  t.field("_target", &DeerManager::_target);
  t.field("_assighntargets", &DeerManager::_assighntargets);
  t.field("animalcontrolls", &DeerManager::animalcontrolls);
  t.field("_playercontrolls", &DeerManager::_playercontrolls);
  t.field("rcccam", &DeerManager::rcccam);
  t.field("_targetDeer", &DeerManager::_targetDeer);
  t.field("back", &DeerManager::back);
  t.field("anim", &DeerManager::anim);
  t.field("cheeta1", &DeerManager::cheeta1);
  t.field("cheeta2", &DeerManager::cheeta2);
  t.field("cheeta3", &DeerManager::cheeta3);
  t.field("seconpositiontruck", &DeerManager::seconpositiontruck);
  t.field("firstpositiontruck", &DeerManager::firstpositiontruck);
  t.field("firstcheetatruck", &DeerManager::firstcheetatruck);
  t.field("secondcheetatruck", &DeerManager::secondcheetatruck);
  t.op("_textoflevel", &DeerManager::_textoflevel);
  t.op("_upmoveSheep", &DeerManager::_upmoveSheep);
  t.op("_idle", &DeerManager::_idle);
  t.op("_kickSheep", &DeerManager::_kickSheep);
}

}  // namespace hh
