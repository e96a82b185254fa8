#include "missions/BearMissions.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "missions/TruckZones.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

namespace hh {

namespace {
constexpr const char* kWho = "LionManager";

const ModeKeys& bear() {
  return kModes[kBear];
}
}  // namespace

void BearMissions::start() {
  if (mission::enterLevel(engine(), bear(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void BearMissions::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), bear(), {_levels, _type, _time, _target, anim}, kWho);
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

namespace {
// The level's start says whether the controller is searched on `anim`'s ancestors too.
LedAnimalController* lionController(bool inParents, const ObjectRef& anim) {
  return mission::controllerOf(anim, inParents, inParents ? "Human Controller not found" : "");
}
}  // namespace

void BearMissions::_upmoveLion() {
  if (LedAnimalController* c = lionController(controllerInParents_, anim)) c->_downstate();
}

void BearMissions::_idle() {
  if (LedAnimalController* c = lionController(controllerInParents_, anim)) c->up();
}

void BearMissions::_kickLion() {
  if (LedAnimalController* c = lionController(controllerInParents_, anim)) c->Kick();
}

void BearMissions::bind(TypeBuilder<BearMissions>& t) {
  t.field("_levels", &BearMissions::_levels);
  t.field("_player", &BearMissions::_player);
  t.field("_type", &BearMissions::_type);
  t.field("_time", &BearMissions::_time);
  t.field("_target", &BearMissions::_target);
  t.field("_assighntargets", &BearMissions::_assighntargets);
  t.field("_targetLionCam", &BearMissions::_targetLionCam);
  t.field("back", &BearMissions::back);
  t.field("rccCamera", &BearMissions::rccCamera);
  t.field("anim", &BearMissions::anim);
  t.field("firstlion", &BearMissions::firstlion);
  t.field("secondlion", &BearMissions::secondlion);
  t.field("trucklion", &BearMissions::trucklion);
  t.field("trucklion2", &BearMissions::trucklion2);
  t.field("truckcontrolls", &BearMissions::truckcontrolls);
  t.field("lioncontrols", &BearMissions::lioncontrols);
  t.field("arrowlevel3", &BearMissions::arrowlevel3);
  t.field("came1", &BearMissions::came1);
  t.op("_textoflevel", &BearMissions::_textoflevel);
  t.op("_upmoveLion", &BearMissions::_upmoveLion);
  t.op("_idle", &BearMissions::_idle);
  t.op("_kickLion", &BearMissions::_kickLion);
}

}  // namespace hh
