/*
 * Sets up the bear mode's current level on the first frame and afterwards relays up, idle and kick
 * operations to the led animal's controller. The set-up runs only when the level key names a level
 * of the mode. It applies the level's steps, which may replace `anim`, and stores the level's
 * ancestor-search flag in controllerInParents_. The three operations read both on every call, so
 * they follow whatever the latest set-up left there.
 */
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

const ModeKeys& bear() {
  return kModes[kBear];
}
}  // namespace

void LionManager::start() {
  if (mission::enterLevel(engine(), bear(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void LionManager::_textoflevel() {
  // `anim` goes in by reference, which is how a lead step replaces it. hasCutScene is not given
  // and stays false, so a cut-scene step is logged and skipped.
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), bear(), {_levels, _type, _time, _target, anim}, kWho);
  // Without a LevelStart the previous search flag is kept and no timer routine is started.
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  // Must come after the steps: the mission text they show has to be typing already, or the routine
  // would find an idle bar and start the timer at once.
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

namespace {
// The level's start says whether the controller is searched on `anim`'s ancestors too.
Human_Controller1* lionController(bool inParents, const ObjectRef& anim) {
  return mission::controllerOf(anim, inParents, inParents ? "Human Controller not found" : "");
}
}  // namespace

void LionManager::_upmoveLion() {
  if (Human_Controller1* c = lionController(controllerInParents_, anim)) c->_downstate();
}

void LionManager::_idle() {
  if (Human_Controller1* c = lionController(controllerInParents_, anim)) c->up();
}

void LionManager::_kickLion() {
  if (Human_Controller1* c = lionController(controllerInParents_, anim)) c->Kick();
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
