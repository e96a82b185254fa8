#include "flow/GameplayController.h"

#include <utility>

#include "ads/AnalyticsGate.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneManager.h"

namespace hh {

ObjectRef* GameplayController::rootOf(int mode) {
  ObjectRef* roots[] = {&_HorseMode, &_LionMode, &_SheepMode, &_CowMode, &_DeerMode, &_dogMode};
  return roots[mode];
}

void GameplayController::awake() {
  instance = this;
  engine().setTimeScale(1);
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  int index = static_cast<int>(mode - kModes.data());
  rootOf(index)->with("MoodManager: activate the mode root",
                      [](GameObject& root) { root.setActive(true); });
}

void GameplayController::_pause() {
  if (!paused_) timeScaleBeforePause_ = engine().timeScale();
  paused_ = true;
  engine().setTimeScale(0);
  setActive(*this, &GameplayController::_pausepannel, true);
  setEachActive(*this, &GameplayController::Pause_Obj, false);
}

void GameplayController::_resume() {
  setEachActive(*this, &GameplayController::Pause_Obj, true);
  setActive(*this, &GameplayController::_pausepannel, false);
  if (paused_) engine().setTimeScale(timeScaleBeforePause_);
  paused_ = false;
}

void GameplayController::ShowMe() {
  showMeAsked_ = true;
}

bool GameplayController::takeShowMeRequest() {
  return std::exchange(showMeAsked_, false);
}

void GameplayController::leavePause() {
  paused_ = false;
  engine().setTimeScale(1);
}

void GameplayController::_restart() {
  leavePause();
  engine().scenes().loadScene("Gameplay");
}

void GameplayController::_home() {
  leavePause();
  engine().scenes().loadScene("MainMenu");
}

void GameplayController::_Next() {
  leavePause();
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  Preferences& prefs = engine().prefs();
  int level = prefs.getInt(mode->levelKey);
  const int levels = levelCount(engine(), *mode);
  if (level < levels) {
    // The win has opened the next level already (LevelOutcome), whichever button followed it.
    prefs.setInt(mode->levelKey, level + 1);
    engine().scenes().loadScene("Gameplay");
    AnalyticsGate::logEvent(levelCompleteEvent(*mode, level));
  } else if (level == levels) {
    if (*mode->nextModeFlag) prefs.setInt(mode->nextModeFlag, 1);
    engine().scenes().loadScene("LevelSelection");
  }
}

void GameplayController::spinner() {
  engine().scenes().loadScene(1);
}
void GameplayController::HomeFail() {
  AnalyticsGate::logEvent("Fail_to_Home");
}
void GameplayController::HomePause() {
  AnalyticsGate::logEvent("Pause_to_Home");
}
void GameplayController::HomeSuccess() {
  AnalyticsGate::logEvent("Success_to_Home");
}
void GameplayController::Success() {
  // A delivery has logged it when it completed the level.
  if (LevelOutcome* outcome = LevelOutcome::instance.get()) {
    outcome->logSuccessOnce();
  } else {
    AnalyticsGate::logEvent("Success");
  }
}

void GameplayController::bind(TypeBuilder<GameplayController>& t) {
  t.field("_HorseMode", &GameplayController::_HorseMode);
  t.field("_LionMode", &GameplayController::_LionMode);
  t.field("_SheepMode", &GameplayController::_SheepMode);
  t.field("_CowMode", &GameplayController::_CowMode);
  t.field("_DeerMode", &GameplayController::_DeerMode);
  t.field("_dogMode", &GameplayController::_dogMode);
  t.field("_pausepannel", &GameplayController::_pausepannel);
  t.field("Pause_Obj", &GameplayController::Pause_Obj);
  t.op("_pause", &GameplayController::_pause);
  t.op("_resume", &GameplayController::_resume);
  t.op("_restart", &GameplayController::_restart);
  t.op("_home", &GameplayController::_home);
  t.op("_Next", &GameplayController::_Next);
  t.op("spinner", &GameplayController::spinner);
  t.op("HomeFail", &GameplayController::HomeFail);
  t.op("HomePause", &GameplayController::HomePause);
  t.op("HomeSuccess", &GameplayController::HomeSuccess);
  t.op("Success", &GameplayController::Success);
  t.op("ShowMe", &GameplayController::ShowMe);
}

}  // namespace hh
