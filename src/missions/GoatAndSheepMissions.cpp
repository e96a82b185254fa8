#include "missions/GoatAndSheepMissions.h"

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
constexpr const char* kWho = "SheepManager";

const ModeKeys& sheep() {
  return kModes[kSheep];
}
}  // namespace

void GoatAndSheepMissions::awake() {
  sheepManager = this;
}

void GoatAndSheepMissions::start() {
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), sheep(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void GoatAndSheepMissions::_textoflevel() {
  const mission::LevelSetUp level =
      mission::applyLevelStart(engine(), sheep(), {_levels, _type, _time, _target, anim}, kWho);
  if (!level) return;
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

// The sheep manager never searches ancestors and writes nothing when `anim` has no controller.
void GoatAndSheepMissions::_upmoveSheep() {
  if (LedAnimalController* c = mission::controllerOf(anim, false, "")) c->_downstate();
}

void GoatAndSheepMissions::_idle() {
  if (LedAnimalController* c = mission::controllerOf(anim, false, "")) c->up();
}

void GoatAndSheepMissions::_kickSheep() {
  if (LedAnimalController* c = mission::controllerOf(anim, false, "")) c->Kick();
}

void GoatAndSheepMissions::bind(TypeBuilder<GoatAndSheepMissions>& t) {
  t.field("_levels", &GoatAndSheepMissions::_levels);
  t.field("_player", &GoatAndSheepMissions::_player);
  t.field("_type", &GoatAndSheepMissions::_type);
  t.field("_time", &GoatAndSheepMissions::_time);
  t.field("_target", &GoatAndSheepMissions::_target);
  t.field("_assighntargets", &GoatAndSheepMissions::_assighntargets);
  t.field("animalcontrolls", &GoatAndSheepMissions::animalcontrolls);
  t.field("_playercontrolls", &GoatAndSheepMissions::_playercontrolls);
  t.field("rcccam", &GoatAndSheepMissions::rcccam);
  t.field("_targetSheep", &GoatAndSheepMissions::_targetSheep);
  t.field("back", &GoatAndSheepMissions::back);
  t.field("anim", &GoatAndSheepMissions::anim);
  t.field("sheep1st", &GoatAndSheepMissions::sheep1st);
  t.field("goat1st", &GoatAndSheepMissions::goat1st);
  t.field("sheep2nd", &GoatAndSheepMissions::sheep2nd);
  t.field("_trucksheep1", &GoatAndSheepMissions::_trucksheep1);
  t.field("_trucksheep2", &GoatAndSheepMissions::_trucksheep2);
  t.field("seconpositiontruck", &GoatAndSheepMissions::seconpositiontruck);
  t.field("firstpositiontruck", &GoatAndSheepMissions::firstpositiontruck);
  t.op("_textoflevel", &GoatAndSheepMissions::_textoflevel);
  t.op("_upmoveSheep", &GoatAndSheepMissions::_upmoveSheep);
  t.op("_idle", &GoatAndSheepMissions::_idle);
  t.op("_kickSheep", &GoatAndSheepMissions::_kickSheep);
}

}  // namespace hh
