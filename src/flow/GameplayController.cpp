/*
 * Opens the root of the chosen animal mode, then handles pausing and the ways out of the scene.
 * _pause() saves the time scale and hides the Pause_Obj objects, and _resume() undoes both.
 * leaving_ is a latch: the first button that changes the scene sets it through beginLeaving(), and
 * later presses are ignored. The Home event methods log only while the latch is free, so a button
 * must call them before _home().
 */
#include "flow/GameplayController.h"

#include <algorithm>
#include <utility>

#include "ads/AnalyticsGate.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/PauseCanvasHider.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneManager.h"

namespace hh {

ObjectRef* GameplayController::rootOf(int mode) {
  // The order must match kModes, since awake() uses a mode's position there as the index; mode
  // must be 0 to 5.
  ObjectRef* roots[] = {&_HorseMode, &_LionMode, &_SheepMode, &_CowMode, &_DeerMode, &_dogMode};
  return roots[mode];
}

void GameplayController::awake() {
  instance = this;
  engine().setTimeScale(1);
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  // chosenMode() points into kModes, so the difference is a position: the third entry gives 2 and
  // opens _SheepMode.
  int index = static_cast<int>(mode - kModes.data());
  rootOf(index)->with("MoodManager: activate the mode root",
                      [](GameObject& root) { root.setActive(true); });
}

void GameplayController::onApplicationPause(bool paused) {
  // Coming back to the app does not resume, so the player finds the pause panel open.
  if (!paused || paused_ || leaving_ || !LevelOutcome::levelOpen()) return;
  Log::debug("MoodManager: the app went to the background; the level is paused");
  _pause();
}

void GameplayController::_pause() {
  // A second call during a pause must not save the scale: it is 0 by then, and _resume() would
  // leave the game frozen.
  if (!paused_) timeScaleBeforePause_ = engine().timeScale();
  paused_ = true;
  engine().setTimeScale(0);
  setActive(*this, &GameplayController::_pausepannel, true);
  setEachActive(*this, &GameplayController::Pause_Obj, false);
}

void GameplayController::_resume() {
  // Clears the flag and remembers whether there was a pause to undo; without one, the time scale
  // is left alone.
  const bool wasPaused = std::exchange(paused_, false);
  for (std::size_t i = 0; i < Pause_Obj.size(); ++i) {
    GameObject* o = Pause_Obj[i].get();
    // An object that a PauseCanvasHider is still hiding is skipped, or resuming would show it too
    // early.
    if (o && PauseCanvasHider::hiding(engine(), *o)) continue;
    setActive(*this, &GameplayController::Pause_Obj, i, true);
  }
  setActive(*this, &GameplayController::_pausepannel, false);
  if (wasPaused) engine().setTimeScale(timeScaleBeforePause_);
}

// True during a pause for an object listed in Pause_Obj; such an object comes back through
// _resume().
bool GameplayController::keepsHidden(const GameObject& object) const {
  return paused_ && std::any_of(Pause_Obj.begin(), Pause_Obj.end(),
                                [&](const ObjectRef& o) { return o.get() == &object; });
}

void GameplayController::ShowMe() {
  showMeAsked_ = true;
}

bool GameplayController::takeShowMeRequest() {
  // Reading the request clears it, so several ShowMe() calls before one read count as a single
  // request.
  return std::exchange(showMeAsked_, false);
}

bool GameplayController::beginLeaving() {
  if (leaving_) {
    Log::debug("MoodManager: the scene is changing already; the press is ignored");
    return false;
  }
  leaving_ = true;
  return true;
}

// Unlike _resume(), this sets the scale to 1 instead of the saved value and leaves the panel
// alone, as a scene change follows.
void GameplayController::leavePause() {
  paused_ = false;
  engine().setTimeScale(1);
}

void GameplayController::_restart() {
  if (!beginLeaving()) return;
  leavePause();
  engine().scenes().loadScene("Gameplay");
}

void GameplayController::_home() {
  if (!beginLeaving()) return;
  leavePause();
  engine().scenes().loadScene("MainMenu");
}

void GameplayController::_Next() {
  // Tests the latch without taking it, because only the two branches that load a scene may take
  // it. With no chosen mode, or a level past the last, the other buttons must keep working.
  if (leaving_) {
    beginLeaving();  // says why nothing happens
    return;
  }
  leavePause();
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  Preferences& prefs = engine().prefs();
  int level = prefs.getInt(mode->levelKey);
  const int levels = levelCount(engine(), *mode);
  // With 10 levels, finishing level 9 stores 10 and reloads Gameplay, while finishing level 10
  // goes to LevelSelection.
  if (level < levels) {
    // The win has opened the next level already (LevelOutcome), whichever button followed it.
    beginLeaving();
    prefs.setInt(mode->levelKey, level + 1);
    engine().scenes().loadScene("Gameplay");
    // level still holds the number just finished, not the one stored above.
    AnalyticsGate::logEvent(levelCompleteEvent(*mode, level));
  } else if (level == levels) {
    beginLeaving();
    // A mode with an empty nextModeFlag has no flag to set.
    if (*mode->nextModeFlag) prefs.setInt(mode->nextModeFlag, 1);
    engine().scenes().loadScene("LevelSelection");
  }
}

void GameplayController::spinner() {
  if (!beginLeaving()) return;
  engine().scenes().loadScene(1);
}
void GameplayController::HomeFail() {
  if (!leaving_) AnalyticsGate::logEvent("Fail_to_Home");  // once, however often Home is pressed
}
void GameplayController::HomePause() {
  if (!leaving_) AnalyticsGate::logEvent("Pause_to_Home");  // once, however often Home is pressed
}
void GameplayController::HomeSuccess() {
  if (!leaving_) AnalyticsGate::logEvent("Success_to_Home");  // once, however often Home is pressed
}
void GameplayController::Success() {
  // A delivery has logged it when it completed the level.
  if (LevelOutcome* outcome = LevelOutcome::instance.get()) {
    outcome->logSuccessOnce();
  } else {
    // Without a LevelOutcome nothing remembers an earlier event, so each call logs one.
    AnalyticsGate::logEvent("Success");
  }
}

// Lookups by name, such as callOp() in GameManager.cpp, go by the quoted names, so these must stay
// the same when a C++ member is renamed.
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
