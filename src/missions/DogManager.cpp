/*
 * Sets up a dog level on the first frame and passes the player's animal buttons on to the dog's
 * controller. start enters the level and _textoflevel applies its start data, then launches the
 * routine that starts the timer after the typed text. The button operations keep no state between
 * calls: each looks the controller up on anim afresh, so they follow anim when a level points it
 * at another dog.
 */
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

// Leaves the time scale alone, unlike the camel and tiger managers, so the level runs at whatever
// scale is in force when it begins.
void DogManager::start() {
  // With 0 returned there is no level to play, and _textoflevel is skipped.
  if (mission::enterLevel(engine(), dog(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void DogManager::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), dog(), {_levels, _type, _time, _target, anim}, kWho);
  // Only success matters here: the start's controllerInParents is not kept, since the dog's
  // lookups always pass false.
  if (!level) return;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

// The dog manager never searches ancestors and writes nothing when `anim` has no controller.
void DogManager::_upmoveLion() {
  // Up calls _downstate, and idle below calls up(). With no controller on anim the press is
  // ignored.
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
