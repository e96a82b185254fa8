#include "missions/TigerMissions.h"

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
constexpr const char* kWho = "DeerManager";

const ModeKeys& tiger() {
  return kModes[kTiger];
}
}  // namespace

void TigerMissions::awake() {
  deerManager = this;
}

void TigerMissions::start() {
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), tiger(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void TigerMissions::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), tiger(), {_levels, _type, _time, _target, anim}, kWho);
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

namespace {
// The level's start says whether the controller is searched on `anim`'s ancestors too.
LedAnimalController* tigerController(bool inParents, const ObjectRef& anim) {
  return mission::controllerOf(anim, inParents, inParents ? "Human controller not found" : "");
}
}  // namespace

void TigerMissions::_upmoveSheep() {
  if (LedAnimalController* c = tigerController(controllerInParents_, anim)) c->_downstate();
}

void TigerMissions::_idle() {
  if (LedAnimalController* c = tigerController(controllerInParents_, anim)) c->up();
}

void TigerMissions::_kickSheep() {
  if (LedAnimalController* c = tigerController(controllerInParents_, anim)) c->Kick();
}

void TigerMissions::bind(TypeBuilder<TigerMissions>& t) {
  t.field("_levels", &TigerMissions::_levels);
  t.field("_player", &TigerMissions::_player);
  t.field("_type", &TigerMissions::_type);
  t.field("_time", &TigerMissions::_time);
  t.field("_target", &TigerMissions::_target);
  t.field("_assighntargets", &TigerMissions::_assighntargets);
  t.field("animalcontrolls", &TigerMissions::animalcontrolls);
  t.field("_playercontrolls", &TigerMissions::_playercontrolls);
  t.field("rcccam", &TigerMissions::rcccam);
  t.field("_targetDeer", &TigerMissions::_targetDeer);
  t.field("back", &TigerMissions::back);
  t.field("anim", &TigerMissions::anim);
  t.field("cheeta1", &TigerMissions::cheeta1);
  t.field("cheeta2", &TigerMissions::cheeta2);
  t.field("cheeta3", &TigerMissions::cheeta3);
  t.field("seconpositiontruck", &TigerMissions::seconpositiontruck);
  t.field("firstpositiontruck", &TigerMissions::firstpositiontruck);
  t.field("firstcheetatruck", &TigerMissions::firstcheetatruck);
  t.field("secondcheetatruck", &TigerMissions::secondcheetatruck);
  t.op("_textoflevel", &TigerMissions::_textoflevel);
  t.op("_upmoveSheep", &TigerMissions::_upmoveSheep);
  t.op("_idle", &TigerMissions::_idle);
  t.op("_kickSheep", &TigerMissions::_kickSheep);
}

}  // namespace hh
