#include "missions/CamelMissions.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

namespace hh {

namespace {
constexpr const char* kWho = "CowManager";

const ModeKeys& camel() {
  return kModes[kCamel];
}
}  // namespace

void CamelMissions::awake() {
  cowManager = this;
  setActive(rcccam, false, "CowManager: rcccam");
}

void CamelMissions::start() {
  engine().setTimeScale(1);
  setActive(rcccam, false, "CowManager: rcccam");
  if (mission::enterLevel(engine(), camel(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void CamelMissions::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), camel(), {_levels, _type, _time, _target, anim}, kWho);
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

namespace {
// The level's start says whether the controller is searched on `anim`'s ancestors too.
LedAnimalController* camelController(bool inParents, const ObjectRef& anim) {
  return mission::controllerOf(anim, inParents, inParents ? "Human Controller not found" : "");
}
}  // namespace

void CamelMissions::_upmoveSheep() {
  if (LedAnimalController* c = camelController(controllerInParents_, anim)) c->_downstate();
}

// Idle acts only in the levels that search ancestors: elsewhere the camel returns to rest when
// its action ends.
void CamelMissions::_idle() {
  if (!controllerInParents_) return;
  if (LedAnimalController* c = camelController(controllerInParents_, anim)) c->up();
}

void CamelMissions::_kickSheep() {
  if (LedAnimalController* c = camelController(controllerInParents_, anim)) c->Kick();
}

void CamelMissions::bind(TypeBuilder<CamelMissions>& t) {
  t.field("_levels", &CamelMissions::_levels);
  t.field("_player", &CamelMissions::_player);
  t.field("next", &CamelMissions::next);
  t.field("_type", &CamelMissions::_type);
  t.field("_time", &CamelMissions::_time);
  t.field("_target", &CamelMissions::_target);
  t.field("_assighntargets", &CamelMissions::_assighntargets);
  t.field("animalcontrolls", &CamelMissions::animalcontrolls);
  t.field("_playercontrolls", &CamelMissions::_playercontrolls);
  t.field("rcccam", &CamelMissions::rcccam);
  t.field("_targetSheep", &CamelMissions::_targetSheep);
  t.field("back", &CamelMissions::back);
  t.field("anim", &CamelMissions::anim);
  t.field("_1stlevelcow", &CamelMissions::_1stlevelcow);
  t.field("camal1st", &CamelMissions::camal1st);
  t.field("camal2nd", &CamelMissions::camal2nd);
  t.field("camal3rd", &CamelMissions::camal3rd);
  t.field("firstcamaltruck", &CamelMissions::firstcamaltruck);
  t.field("secondcamaltruck", &CamelMissions::secondcamaltruck);
  t.field("seconpositiontruck", &CamelMissions::seconpositiontruck);
  t.field("firstpositiontruck", &CamelMissions::firstpositiontruck);
  t.op("_textoflevel", &CamelMissions::_textoflevel);
  t.op("_upmoveSheep", &CamelMissions::_upmoveSheep);
  t.op("_idle", &CamelMissions::_idle);
  t.op("_kickSheep", &CamelMissions::_kickSheep);
}

}  // namespace hh
