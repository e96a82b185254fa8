/*
 * Drives one mission level from first frame to button presses, with the mode's differences read
 * from rules(). Control runs from start through enterLevel and setUpLevel to the levelSetUp hook,
 * which by default queues the level timer. The set-up leaves two things for the later actions: the
 * led animal in `anim` and the flag levelSearchesAncestors_. Each action resolves its controller
 * from these through one shared lookup and does nothing when it gets null.
 */
#include "missions/MissionManager.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/TimeCounter.h"
#include "missions/MissionSteps.h"
#include "rewards/TypingText.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

namespace hh {

const char* MissionManager::who() const {
  return type().name.c_str();
}

void MissionManager::awake() {
  // Only the CreationActivationAndFirstFrame rule acts here and in onEnable; start also covers
  // FirstFrame, so just Never leaves the time scale alone.
  if (rules().timeScale == TimeScale::CreationActivationAndFirstFrame) engine().setTimeScale(1);
}

void MissionManager::onEnable() {
  if (rules().timeScale == TimeScale::CreationActivationAndFirstFrame) engine().setTimeScale(1);
}

void MissionManager::start() {
  if (rules().timeScale != TimeScale::Never) engine().setTimeScale(1);
  // Runs before the level key is checked, so a mode's override is called even when no level gets
  // set up.
  beforeLevel();
  if (mission::enterLevel(engine(), mode(), who(), _levels, _player) == 0) return;
  setUpLevel();
}

void MissionManager::setUpLevel() {
  const mission::LevelSetUp level = mission::applyLevelStart(
      engine(), mode(), {_levels, _type, _time, _target, anim, rules().hasCutScene}, who());
  if (!level) return;
  // Stored before the hook below, so an override of levelSetUp that looks up the controller
  // already gets this level's search range.
  levelSearchesAncestors_ = level.controllerInParents;
  levelSetUp(level);
}

void MissionManager::levelSetUp(const mission::LevelSetUp&) {
  startRoutine(mission::startTimerWhenTyped(_type, _time));
}

LedAnimalController* MissionManager::controller(const Lookup& lookup) const {
  // For example, AsLevelAsks in a level that does not ask gives false here, so only `anim` is
  // searched, and WhenSearchingAncestors then reports nothing.
  const bool ancestors = lookup.search != Search::OnAnimal && levelSearchesAncestors_;
  // Leaves before the report is decided, so even Report::Always writes no line in this case.
  if (lookup.search == Search::OnlyIfLevelAsks && !ancestors) return nullptr;
  const bool report = lookup.report == Report::Always ||
                      (lookup.report == Report::WhenSearchingAncestors && ancestors);
  return mission::controllerOf(anim, ancestors, report ? rules().notFound : "");
}

void MissionManager::animalUp() {
  if (LedAnimalController* c = controller(rules().up)) {
    c->_downstate();
    // The hook runs only after a controller was found and called, so a mode's follow-up never
    // happens for a press that reached no animal.
    afterUp();
  }
}

void MissionManager::animalIdle() {
  if (LedAnimalController* c = controller(rules().idle)) c->up();
}

void MissionManager::animalKick() {
  if (LedAnimalController* c = controller(rules().kick)) {
    c->Kick();
    afterKick();
  }
}

void MissionManager::bind(TypeBuilder<MissionManager>& t) {
  t.field("_levels", &MissionManager::_levels);
  t.field("_player", &MissionManager::_player);
  t.field("_type", &MissionManager::_type);
  t.field("_time", &MissionManager::_time);
  t.field("_target", &MissionManager::_target);
  t.field("_assighntargets", &MissionManager::_assighntargets);
  t.field("back", &MissionManager::back);
  t.field("anim", &MissionManager::anim);
  t.op("_textoflevel", &MissionManager::setUpLevel);
  t.op("_idle", &MissionManager::animalIdle);
}

}  // namespace hh
