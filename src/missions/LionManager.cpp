#include "missions/LionManager.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "missions/playerscript.h"
#include "rewards/TimeCounter.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/Human_Controller1.h"

namespace hh {

namespace {
constexpr const char* kWho = "LionManager";
constexpr float kCamDistance = 7.5f;
constexpr float kCamHeight = 3;

const ModeKeys& bear() {
  return kModes[kBear];
}
}  // namespace

void LionManager::start() {
  if (mission::enterLevel(engine(), bear(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void LionManager::_textoflevel() {
  static constexpr void (LionManager::*kRows[])() = {&LionManager::level1, &LionManager::level2,
                                                     &LionManager::level3, &LionManager::level4,
                                                     &LionManager::level5};
  if (mission::runLevelRow(*this, bear(), kRows) ||
      mission::startFromData(
          engine(), bear(),
          {_levels, _player, _type, _time, _target, truckcontrolls, lioncontrols, rccCamera},
          kWho)) {
    startRoutine(mission::startTimerWhenTyped(_type, _time));
  }
}

void LionManager::level1() {
  mission::showMission(_type, "Zoo Owner wants new Bear in collection.", kWho);
  mission::setTimer(_time, 5, 60, kWho);
  mission::animalCameraAt(_targetLionCam, kCamDistance, kCamHeight, kWho);
  mission::arrowTo(_target, _assighntargets, 0, kWho);
  anim = firstlion;
}

void LionManager::level2() {
  mission::showMission(_type, "Take Bear to Zoo for people entrtainment ", kWho);
  mission::setTimer(_time, 20, 30, kWho);
  mission::arrowTo(_target, _assighntargets, 1, kWho);
  setActive(trucklion, true, "LionManager: trucklion");
  setActive(arrowlevel3, false, "LionManager: arrowlevel3");
}

// The bear rides in the truck and is led out on foot to its cage.
void LionManager::level3() {
  mission::showMission(_type, "Take Bear to his cage", kWho);
  mission::setMinutes(_time, 15, kWho);
  setActive(arrowlevel3, true, "LionManager: arrowlevel3");
  mission::behaviourEnabled<playerscript>(_player, false, "LionManager: _player's playerscript");
  mission::setKinematic(_player, true, "LionManager: _player");
  mission::animatorEnabled(back, true, "LionManager: back");
  mission::setKinematic(trucklion, false, "LionManager: trucklion");
  anim = trucklion;
  setActive(truckcontrolls, false, "LionManager: truckcontrolls");
  setActive(lioncontrols, true, "LionManager: lioncontrols");
  setActive(trucklion, true, "LionManager: trucklion");
  mission::behaviourEnabled<Human_Controller1>(trucklion, true, "LionManager: trucklion");
  mission::firstChildMeshCollider(trucklion, true, "LionManager: trucklion");
  mission::arrowHidden(_target, kWho);
  setActive(rccCamera, false, "LionManager: rccCamera");
  setActive(came1, true, "LionManager: came1");
}

void LionManager::level4() {
  mission::showMission(_type,
                       "Owner wants to send bear in circus But he firstly wants to Inspect "
                       "him.Take him to the ZOO..",
                       kWho);
  mission::setTimer(_time, 20, 30, kWho);
  mission::animalCameraAt(_targetLionCam, kCamDistance, kCamHeight, kWho);
  mission::arrowTo(_target, _assighntargets, 2, kWho);
  anim = secondlion;
}

void LionManager::level5() {
  mission::showMission(_type, "Take Bear to veterinary Hospital for inspection..", kWho);
  mission::setTimer(_time, 10, 30, kWho);
  anim = trucklion2;
  GameObject* bear = trucklion2.get();
  setActive(bear ? bear->parent() : nullptr, true, "LionManager: trucklion2's parent");
  mission::behaviourEnabled<playerscript>(_player, false, "LionManager: _player's playerscript");
  mission::animalCameraAt(_targetLionCam, kCamDistance, kCamHeight, kWho);
  mission::arrowTo(_target, _assighntargets, 3, kWho);
}

namespace {
// Levels 1, 4 and 5 find the controller on `anim` or an ancestor.
Human_Controller1* lionController(Engine& engine, const ObjectRef& anim) {
  int level = engine.prefs().getInt(bear().levelKey);
  bool ancestors = level == 1 || level == 4 || level == 5;
  return mission::controllerOf(anim, ancestors, ancestors ? "Human Controller not found" : "");
}
}  // namespace

void LionManager::_upmoveLion() {
  if (Human_Controller1* c = lionController(engine(), anim)) c->_downstate();
}

void LionManager::_idle() {
  if (Human_Controller1* c = lionController(engine(), anim)) c->up();
}

void LionManager::_kickLion() {
  if (Human_Controller1* c = lionController(engine(), anim)) c->Kick();
}

void LionManager::bind(TypeBuilder<LionManager>& t) {
  t.field("_levels", &LionManager::_levels);
  t.field("_player", &LionManager::_player);
  t.field("_type", &LionManager::_type);
  t.field("_time", &LionManager::_time);
  t.field("_target", &LionManager::_target);
  t.field("_assighntargets", &LionManager::_assighntargets);
  t.field("_targetLionCam", &LionManager::_targetLionCam);
  t.field("back", &LionManager::back);
  t.field("rccCamera", &LionManager::rccCamera);
  t.field("anim", &LionManager::anim);
  t.field("firstlion", &LionManager::firstlion);
  t.field("secondlion", &LionManager::secondlion);
  t.field("trucklion", &LionManager::trucklion);
  t.field("trucklion2", &LionManager::trucklion2);
  t.field("truckcontrolls", &LionManager::truckcontrolls);
  t.field("lioncontrols", &LionManager::lioncontrols);
  t.field("arrowlevel3", &LionManager::arrowlevel3);
  t.field("came1", &LionManager::came1);
  t.op("_textoflevel", &LionManager::_textoflevel);
  t.op("_upmoveLion", &LionManager::_upmoveLion);
  t.op("_idle", &LionManager::_idle);
  t.op("_kickLion", &LionManager::_kickLion);
}

}  // namespace hh
