/*
 * Sets up a tiger level on the first frame and passes the player's animal buttons on to the led
 * animal's controller. start resets the time scale and enters the level, then _textoflevel applies
 * the start data and launches the routine that starts the timer once the text is typed. The flag
 * controllerInParents_, taken from that data, steers the controller search for up, idle and kick
 * alike.
 */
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

const ModeKeys& tiger() {
  return kModes[kTiger];
}
}  // namespace

void DeerManager::awake() {
  deerManager = this;
}

void DeerManager::start() {
  // Comes before the level is entered, so a time scale left over from an earlier pause or slowdown
  // does not carry into this level.
  engine().setTimeScale(1);
  // On 0 the set-up ends here, leaving the text, target and timer untouched by this manager.
  if (mission::enterLevel(engine(), tiger(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void DeerManager::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), tiger(), {_levels, _type, _time, _target, anim}, kWho);
  // A failed start leaves the search flag as it was and launches no timer routine.
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

namespace {
// The level's start says whether the controller is searched on `anim`'s ancestors too.
Human_Controller1* tigerController(bool inParents, const ObjectRef& anim) {
  // The text is given only when ancestors are searched, so a level that looks on anim alone has no
  // message of its own.
  return mission::controllerOf(anim, inParents, inParents ? "Human controller not found" : "");
}
}  // namespace

// Up maps to _downstate and idle to up(), the reverse of what the names suggest.
void DeerManager::_upmoveSheep() {
  if (Human_Controller1* c = tigerController(controllerInParents_, anim)) c->_downstate();
}

// Unlike the camel manager's idle, this one is not limited to levels that search ancestors: it
// acts whenever a controller is found.
void DeerManager::_idle() {
  if (Human_Controller1* c = tigerController(controllerInParents_, anim)) c->up();
}

void DeerManager::_kickSheep() {
  if (Human_Controller1* c = tigerController(controllerInParents_, anim)) c->Kick();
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
