/*
 * Guards the end of a level with a small state machine: from playing, a win or a loss is either
 * earned first and decided later, or decided at once. Each entry checks the state before it acts,
 * so the side that comes first shuts out the other. The static helpers forward to the scene's
 * instance and otherwise run the same steps directly.
 */
#include "flow/LevelOutcome.h"

#include <string>

#include "ads/AnalyticsGate.h"
#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

void LevelOutcome::awake() {
  instance = Ref<LevelOutcome>(this);
  state_ = State::Playing;
  successLogged_ = false;
}

bool LevelOutcome::fail(GameObject* panel, FailSteps steps) {
  if (state_ != State::Playing && state_ != State::Failing) return false;
  state_ = State::Failed;
  runFail(engine(), panel, steps);
  return true;
}

bool LevelOutcome::earnCompletion() {
  // Asking again while the completion is pending answers true without a second write; after a loss
  // or a decided outcome the answer is false.
  if (state_ != State::Playing) return state_ == State::Completing;
  state_ = State::Completing;
  writeWin(engine());
  return true;
}

bool LevelOutcome::earnFailure() {
  if (state_ != State::Playing) return state_ == State::Failing;
  state_ = State::Failing;
  return true;
}

bool LevelOutcome::complete(GameObject* panel, std::string_view event) {
  if (state_ != State::Playing && state_ != State::Completing) return false;
  // An earned completion has written its win already, so only a direct one writes it here.
  if (state_ == State::Playing) writeWin(engine());
  state_ = State::Completed;
  if (event == "Success") {
    // An emptied event skips the logging in runComplete, while the panel still shows.
    if (successLogged_) event = {};
    successLogged_ = true;
  }
  runComplete(panel, event);
  return true;
}

void LevelOutcome::logSuccessOnce() {
  if (successLogged_) return;
  successLogged_ = true;
  AnalyticsGate::logEvent("Success");
}

void LevelOutcome::writeWin(Engine& engine) {
  const ModeKeys* mode = chosenMode();
  if (!mode) return;
  Preferences& prefs = engine.prefs();
  int level = prefs.getInt(mode->levelKey);
  int unlocked = prefs.getInt(mode->unlockKey);
  const int levels = levelCount(engine, *mode);
  // Winning level 3 of 6 with a count of 3 stores 4; replaying level 2 with a count of 4 changes
  // nothing. The last level never raises the count, which therefore stays within the mode's
  // levels.
  if (level >= 1 && level < levels && unlocked == level) {
    prefs.setInt(mode->unlockKey, level + 1);
  } else if (level == levels && *mode->nextModeFlag) {
    prefs.setInt(mode->nextModeFlag, 1);
  }
}

bool LevelOutcome::levelOpen() {
  LevelOutcome* outcome = instance.get();
  return !outcome || outcome->open();
}

bool LevelOutcome::levelLost() {
  LevelOutcome* outcome = instance.get();
  // Without an instance this is false, just as levelOpen is true: such a scene counts as still in
  // play.
  return outcome && (outcome->state_ == State::Failing || outcome->state_ == State::Failed);
}

bool LevelOutcome::failLevel(Engine& engine, GameObject* panel, FailSteps steps) {
  if (LevelOutcome* outcome = instance.get()) return outcome->fail(panel, steps);
  Log::debug("LevelOutcome: none in the scene; the level fails unguarded");
  runFail(engine, panel, steps);
  return true;
}

bool LevelOutcome::earnCompletion(Engine& engine) {
  if (LevelOutcome* outcome = instance.get()) return outcome->earnCompletion();
  // No state is kept on this path, so every call writes the win again and answers true; the
  // comparison in writeWin keeps a repeat from raising the count twice for the same level.
  writeWin(engine);
  return true;
}

bool LevelOutcome::earnFailure(Engine& /*engine*/) {
  if (LevelOutcome* outcome = instance.get()) return outcome->earnFailure();
  return true;
}

bool LevelOutcome::completeLevel(Engine& engine, GameObject* panel, std::string_view event) {
  if (LevelOutcome* outcome = instance.get()) return outcome->complete(panel, event);
  Log::debug("LevelOutcome: none in the scene; the level completes unguarded");
  writeWin(engine);
  runComplete(panel, event);
  return true;
}

void LevelOutcome::runFail(Engine& engine, GameObject* panel, FailSteps steps) {
  if (steps.silenceLevelSounds) {
    if (GameObject* sounds = engine.find("All Audio Sources")) sounds->setActive(false);
  }
  if (steps.muteListener) {
    engine.forEachObject([](GameObject& o) {
      for (AudioListener* l : o.getComponents<AudioListener>())
        l->setEnabled(false);
    });
  }
  // The time scale drops to 0 before the panel is activated, so whatever the panel starts already
  // finds the game stopped. This happens even without a panel.
  engine.setTimeScale(0);
  if (panel) {
    panel->setActive(true);
  } else {
    Log::debug("LevelOutcome: the level failed without a fail panel");
  }
}

void LevelOutcome::runComplete(GameObject* panel, std::string_view event) {
  if (!event.empty()) AnalyticsGate::logEvent(std::string(event));
  if (panel) {
    panel->setActive(true);
  } else {
    Log::debug("LevelOutcome: the level completed without a complete panel");
  }
}

void LevelOutcome::bind(TypeBuilder<LevelOutcome>& t) {
  t.readonly("state", &LevelOutcome::stateValue);
}

}  // namespace hh
