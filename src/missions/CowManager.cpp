/*
 * Sets up a camel level on the first frame and passes the player's animal buttons on to the led
 * camel's controller. start enters the level, then _textoflevel applies the level's start data and
 * launches the routine that waits for the typed text before starting the timer. The start data
 * also yields controllerInParents_, which the up, idle and kick operations read later, so they
 * depend on _textoflevel having run.
 */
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

const ModeKeys& camel() {
  return kModes[kCamel];
}
}  // namespace

// Publishes the instance before any start runs, and turns the vehicle camera off early so that it
// is not left on until the first frame.
void CowManager::awake() {
  cowManager = this;
  setActive(rcccam, false, "CowManager: rcccam");
}

void CowManager::start() {
  engine().setTimeScale(1);
  setActive(rcccam, false, "CowManager: rcccam");
  // A result of 0 means there is no level to set up: no start data is applied and no timer routine
  // begins.
  if (mission::enterLevel(engine(), camel(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

// Also bound as an operation, so data can call it. Each call that succeeds launches another timer
// routine.
void CowManager::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), camel(), {_levels, _type, _time, _target, anim}, kWho);
  // Without a level start, controllerInParents_ keeps its former value and the timer is not
  // started.
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

namespace {
// The level's start says whether the controller is searched on `anim`'s ancestors too.
Human_Controller1* camelController(bool inParents, const ObjectRef& anim) {
  // The message goes along only with the ancestor search; a search of anim alone passes an empty
  // one.
  return mission::controllerOf(anim, inParents, inParents ? "Human Controller not found" : "");
}
}  // namespace

// The up button drives the controller's _downstate, while up() belongs to idle; keep the pairing
// when renaming either side. A null controller makes the press do nothing.
void CowManager::_upmoveSheep() {
  if (Human_Controller1* c = camelController(controllerInParents_, anim)) c->_downstate();
}

// Idle acts only in the levels that search ancestors: elsewhere the camel returns to rest when
// its action ends.
void CowManager::_idle() {
  if (!controllerInParents_) return;
  if (Human_Controller1* c = camelController(controllerInParents_, anim)) c->up();
}

void CowManager::_kickSheep() {
  if (Human_Controller1* c = camelController(controllerInParents_, anim)) c->Kick();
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
