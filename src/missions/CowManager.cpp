#include "missions/CowManager.h"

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
constexpr const char* kWho = "CowManager";
constexpr float kCamDistance = 8.36f;
constexpr float kCamHeight = 4.99f;

const ModeKeys& camel() {
  return kModes[kCamel];
}
}  // namespace

void CowManager::awake() {
  cowManager = this;
  setActive(rcccam, false, "CowManager: rcccam");
}

void CowManager::start() {
  engine().setTimeScale(1);
  setActive(rcccam, false, "CowManager: rcccam");
  if (mission::enterLevel(engine(), camel(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void CowManager::_textoflevel() {
  static constexpr void (CowManager::*kRows[])() = {&CowManager::level1, &CowManager::level2,
                                                    &CowManager::level3, &CowManager::level4,
                                                    &CowManager::level5};
  if (mission::runLevelRow(*this, camel(), kRows) ||
      mission::startFromData(
          engine(), camel(),
          {_levels, _player, _type, _time, _target, _playercontrolls, animalcontrolls, rcccam},
          kWho)) {
    startRoutine(mission::startTimerWhenTyped(_type, _time));
  }
}

void CowManager::level1() {
  mission::showMission(_type, "Take Camal towards farm", kWho);
  mission::setTimer(_time, 4, 30, kWho);
  setActive(animalcontrolls, true, "CowManager: animalcontrolls");
  setActive(_playercontrolls, false, "CowManager: _playercontrolls");
  mission::animalCameraOn(_targetSheep, camal1st, kCamDistance, kCamHeight, kWho);
  anim = _1stlevelcow;
  setActive(rcccam, false, "CowManager: rcccam");
  mission::setKinematic(_player, true, "CowManager: _player");
}

void CowManager::level2() {
  mission::showMission(_type, "Join Truck With Truck Trailor", kWho);
  mission::setTimer(_time, 2, 40, kWho);
  setActive(_player, true, "CowManager: _player");
  mission::setKinematic(_player, false, "CowManager: _player");
  mission::arrowTo(_target, _assighntargets, 0, kWho);
  mission::vehicleCameraOn(rcccam, kWho);
  setActive(animalcontrolls, false, "CowManager: animalcontrolls");
  setActive(_playercontrolls, true, "CowManager: _playercontrolls");
}

// Levels 3 and 4: lead a camel on foot to the truck (4:30, then the seconds become 20).
void CowManager::loadingLevel(ObjectRef animal) {
  mission::setTimer(_time, 4, 30, kWho);
  setActive(_player, true, "CowManager: _player");
  mission::setKinematic(_player, false, "CowManager: _player");
  mission::animalCameraOn(_targetSheep, animal, kCamDistance, kCamHeight, kWho);
  setActive(animalcontrolls, true, "CowManager: animalcontrolls");
  setActive(_playercontrolls, false, "CowManager: _playercontrolls");
  mission::trailerOn(_player, kWho);
  mission::arrowHidden(_target, kWho);
  setActive(rcccam, false, "CowManager: rcccam");
  mission::setSeconds(_time, 20, kWho);
}

void CowManager::level3() {
  mission::showMission(_type, "Take 1st Camal to truck", kWho);
  loadingLevel(camal2nd);
  setActive(seconpositiontruck, true, "CowManager: seconpositiontruck");
}

void CowManager::level4() {
  mission::showMission(_type, "Take 2nd Camal to truck", kWho);
  loadingLevel(camal3rd);
  // The up and kick buttons act on this level's animal; level 3's is the data's initial `anim`.
  anim = camal3rd;
  setActive(firstpositiontruck, true, "CowManager: firstpositiontruck");
  setActive(secondcamaltruck, true, "CowManager: secondcamaltruck");
}

void CowManager::level5() {
  mission::showMission(_type, "Drive truck to the Destination.", kWho);
  mission::setTimer(_time, 4, 20, kWho);
  setActive(_player, true, "CowManager: _player");
  setActive(_playercontrolls, true, "CowManager: _playercontrolls");
  mission::vehicleCameraOn(rcccam, kWho);
  mission::trailerOn(_player, kWho);
  setActive(firstcamaltruck, true, "CowManager: firstcamaltruck");
  setActive(secondcamaltruck, true, "CowManager: secondcamaltruck");
  mission::arrowTo(_target, _assighntargets, 1, kWho);
  mission::animatorEnabled(back, false, "CowManager: back");
}

namespace {
// Levels 1, 2, 4 and 5 find the controller on `anim` or an ancestor; level 3 on `anim` itself.
bool ancestorLevel(int level) {
  return level == 1 || level == 2 || level == 4 || level == 5;
}

Human_Controller1* camelController(Engine& engine, const ObjectRef& anim) {
  bool ancestors = ancestorLevel(engine.prefs().getInt(camel().levelKey));
  return mission::controllerOf(anim, ancestors, ancestors ? "Human Controller not found" : "");
}
}  // namespace

void CowManager::_upmoveSheep() {
  if (Human_Controller1* c = camelController(engine(), anim)) c->_downstate();
}

// Idle acts only in the ancestor-lookup levels: in level 3 the camel returns to rest when its
// action ends.
void CowManager::_idle() {
  if (!ancestorLevel(engine().prefs().getInt(camel().levelKey))) return;
  if (Human_Controller1* c = camelController(engine(), anim)) c->up();
}

void CowManager::_kickSheep() {
  if (Human_Controller1* c = camelController(engine(), anim)) c->Kick();
}

void CowManager::bind(TypeBuilder<CowManager>& t) {
  t.field("_levels", &CowManager::_levels);
  t.field("_player", &CowManager::_player);
  t.field("next", &CowManager::next);
  t.field("_type", &CowManager::_type);
  t.field("_time", &CowManager::_time);
  t.field("_target", &CowManager::_target);
  t.field("_assighntargets", &CowManager::_assighntargets);
  t.field("animalcontrolls", &CowManager::animalcontrolls);
  t.field("_playercontrolls", &CowManager::_playercontrolls);
  t.field("rcccam", &CowManager::rcccam);
  t.field("_targetSheep", &CowManager::_targetSheep);
  t.field("back", &CowManager::back);
  t.field("anim", &CowManager::anim);
  t.field("_1stlevelcow", &CowManager::_1stlevelcow);
  t.field("camal1st", &CowManager::camal1st);
  t.field("camal2nd", &CowManager::camal2nd);
  t.field("camal3rd", &CowManager::camal3rd);
  t.field("firstcamaltruck", &CowManager::firstcamaltruck);
  t.field("secondcamaltruck", &CowManager::secondcamaltruck);
  t.field("seconpositiontruck", &CowManager::seconpositiontruck);
  t.field("firstpositiontruck", &CowManager::firstpositiontruck);
  t.op("_textoflevel", &CowManager::_textoflevel);
  t.op("_upmoveSheep", &CowManager::_upmoveSheep);
  t.op("_idle", &CowManager::_idle);
  t.op("_kickSheep", &CowManager::_kickSheep);
}

}  // namespace hh
