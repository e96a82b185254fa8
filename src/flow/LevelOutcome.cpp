#include "flow/LevelOutcome.h"

#include <string>

#include "ads/AnalyticsGate.h"
#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

void LevelOutcome::awake() {
  instance = Ref<LevelOutcome>(this);
  state_ = State::Playing;
}

bool LevelOutcome::fail(GameObject* panel, FailSteps steps) {
  if (state_ != State::Playing) return false;
  state_ = State::Failed;
  runFail(engine(), panel, steps);
  return true;
}

void LevelOutcome::earnCompletion() {
  if (state_ == State::Playing) state_ = State::Completing;
}

bool LevelOutcome::complete(GameObject* panel, std::string_view event) {
  if (state_ != State::Playing && state_ != State::Completing) return false;
  state_ = State::Completed;
  runComplete(panel, event);
  return true;
}

bool LevelOutcome::failLevel(Engine& engine, GameObject* panel, FailSteps steps) {
  if (LevelOutcome* outcome = instance.get()) return outcome->fail(panel, steps);
  Log::debug("LevelOutcome: none in the scene; the level fails unguarded");
  runFail(engine, panel, steps);
  return true;
}

void LevelOutcome::earnCompletion(Engine& /*engine*/) {
  if (LevelOutcome* outcome = instance.get()) outcome->earnCompletion();
}

bool LevelOutcome::completeLevel(Engine& /*engine*/, GameObject* panel, std::string_view event) {
  if (LevelOutcome* outcome = instance.get()) return outcome->complete(panel, event);
  Log::debug("LevelOutcome: none in the scene; the level completes unguarded");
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
