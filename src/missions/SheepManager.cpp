/*
 * Prepares the sheep mode's level on the first frame and passes the animal buttons on to the
 * controller found on `anim`. The time scale is reset first, then the level is entered, and only a
 * valid level key leads on to the steps and the timer routine. The steps may replace `anim`, which
 * the three button operations read again on each call. Until a controller can be found there, a
 * press has no effect.
 */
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

const ModeKeys& sheep() {
  return kModes[kSheep];
}
}  // namespace

void SheepManager::awake() {
  sheepManager = this;
}

void SheepManager::start() {
  // Comes before the level check, so the time scale becomes 1 even when the key names no level and
  // the rest is skipped.
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), sheep(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void SheepManager::_textoflevel() {
  // The initialiser leaves hasCutScene at its default of false, so a cut-scene step in this mode's
  // data is logged and skipped.
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), sheep(), {_levels, _type, _time, _target, anim}, kWho);
  // Only the presence of a LevelStart matters here; its controllerInParents flag is not kept and
  // has no effect on this manager's actions.
  if (!level) return;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

// The sheep manager never searches ancestors and writes nothing when `anim` has no controller.
void SheepManager::_upmoveSheep() {
  // Nothing is cached between presses, so an animal set by a later lead step is used from the next
  // call on.
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->_downstate();
}

void SheepManager::_idle() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->up();
}

void SheepManager::_kickSheep() {
  if (Human_Controller1* c = mission::controllerOf(anim, false, "")) c->Kick();
}

void SheepManager::bind(TypeBuilder<SheepManager>& t) {
  // The registered names are literals of their own: renaming a member in code does not rename its
  // entry here.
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
