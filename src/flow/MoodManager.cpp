/*
 * Runs the gameplay scene's frame: awake() shows the chosen mode's root, and the button handlers
 * pause, resume, restart, leave or move to the next level. The pause state and the saved time
 * scale link _pause(), _resume() and leavePause(); handlers that leave through leavePause() do so
 * before loading a scene. Progress passes between scenes through the preferences, where _Next()
 * writes the level to play.
 */
#include "flow/MoodManager.h"

#include <utility>

#include "ads/AnalyticsGate.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneManager.h"

namespace hh {

ObjectRef* MoodManager::rootOf(int mode) {
  // The order must follow the rows of kModes: horse, bear, sheep, camel, tiger, dog. `mode` is
  // used as an index unchecked, so it must be 0 to 5.
  ObjectRef* roots[] = {&_HorseMode, &_LionMode, &_SheepMode, &_CowMode, &_DeerMode, &_dogMode};
  return roots[mode];
}

void MoodManager::awake() {
  instance = this;
  // The time scale belongs to the engine, so a value left by an earlier scene is reset here.
  engine().setTimeScale(1);
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  // chosenMode() points into kModes, so the distance from its first element is the row number.
  int index = static_cast<int>(mode - kModes.data());
  rootOf(index)->with("MoodManager: activate the mode root",
                      [](GameObject& root) { root.setActive(true); });
}

void MoodManager::_pause() {
  // A second pause must not save the 0 set by the first, or resuming would leave the game frozen.
  if (!paused_) timeScaleBeforePause_ = engine().timeScale();
  paused_ = true;
  engine().setTimeScale(0);
  setActive(*this, &MoodManager::_pausepannel, true);
  setEachActive(*this, &MoodManager::Pause_Obj, false);
}

void MoodManager::_resume() {
  setEachActive(*this, &MoodManager::Pause_Obj, true);
  setActive(*this, &MoodManager::_pausepannel, false);
  // Restores the saved scale, which need not be 1; a resume without a pause leaves time alone.
  if (paused_) engine().setTimeScale(timeScaleBeforePause_);
  paused_ = false;
}

void MoodManager::ShowMe() {
  showMeAsked_ = true;
}

bool MoodManager::takeShowMeRequest() {
  // Reading clears the request, so several ShowMe() calls before one read count as one.
  return std::exchange(showMeAsked_, false);
}

void MoodManager::leavePause() {
  paused_ = false;
  // The scene is being left, so time returns to 1 and not to the saved scale.
  engine().setTimeScale(1);
}

void MoodManager::_restart() {
  leavePause();
  // The level key is unchanged, so the same level is played again.
  engine().scenes().loadScene("Gameplay");
}

void MoodManager::_home() {
  leavePause();
  engine().scenes().loadScene("MainMenu");
}

void MoodManager::_Next() {
  leavePause();
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  Preferences& prefs = engine().prefs();
  // With 10 levels, 3 stores 4 and reloads the game, while 10 leaves the key alone and returns to
  // level selection. A number above 10 does neither.
  int level = prefs.getInt(mode->levelKey);
  const int levels = levelCount(engine(), *mode);
  if (level < levels) {
    // The win has opened the next level already (LevelOutcome), whichever button followed it.
    prefs.setInt(mode->levelKey, level + 1);
    engine().scenes().loadScene("Gameplay");
    // `level` still holds the level just finished, not the one stored above.
    AnalyticsGate::logEvent(levelCompleteEvent(*mode, level));
  } else if (level == levels) {
    // A mode with an empty flag name opens no further mode.
    if (*mode->nextModeFlag) prefs.setInt(mode->nextModeFlag, 1);
    engine().scenes().loadScene("LevelSelection");
  }
}

void MoodManager::spinner() {
  engine().scenes().loadScene(1);
}
void MoodManager::HomeFail() {
  // This and the two handlers below only log; the scene change is done by _home().
  AnalyticsGate::logEvent("Fail_to_Home");
}
void MoodManager::HomePause() {
  AnalyticsGate::logEvent("Pause_to_Home");
}
void MoodManager::HomeSuccess() {
  AnalyticsGate::logEvent("Success_to_Home");
}
void MoodManager::Success() {
  // A delivery has logged it when it completed the level.
  if (LevelOutcome* outcome = LevelOutcome::instance.get()) {
    outcome->logSuccessOnce();
  } else {
    // Without a LevelOutcome there is no once-only guard, so each call logs the event.
    AnalyticsGate::logEvent("Success");
  }
}

void MoodManager::bind(TypeBuilder<MoodManager>& t) {
  t.field("_HorseMode", &MoodManager::_HorseMode);
  t.field("_LionMode", &MoodManager::_LionMode);
  t.field("_SheepMode", &MoodManager::_SheepMode);
  t.field("_CowMode", &MoodManager::_CowMode);
  t.field("_DeerMode", &MoodManager::_DeerMode);
  t.field("_dogMode", &MoodManager::_dogMode);
  t.field("_pausepannel", &MoodManager::_pausepannel);
  t.field("Pause_Obj", &MoodManager::Pause_Obj);
  t.op("_pause", &MoodManager::_pause);
  t.op("_resume", &MoodManager::_resume);
  t.op("_restart", &MoodManager::_restart);
  t.op("_home", &MoodManager::_home);
  t.op("_Next", &MoodManager::_Next);
  t.op("spinner", &MoodManager::spinner);
  t.op("HomeFail", &MoodManager::HomeFail);
  t.op("HomePause", &MoodManager::HomePause);
  t.op("HomeSuccess", &MoodManager::HomeSuccess);
  t.op("Success", &MoodManager::Success);
  t.op("ShowMe", &MoodManager::ShowMe);
}

}  // namespace hh
