#pragma once
// The outcome of the level being played: decided once. The first `fail` or `complete` of a
// level shows its panel; every later one does nothing, so a crash after a time-up, a second
// arrival at a goal or a traffic failure that follows a completion cannot stack panels, events or
// time-scale changes.
//
// A completion may be earned before its panel shows (a finished zone or a delivered animal
// shows the level-complete screen 5 s later): from then on the level can no longer fail, so a
// clock that runs out or a car that hits the parked truck in those seconds takes nothing away.
// The win is written to the store the moment it is earned, whichever button the player takes
// afterwards: the mode's unlock count rises to the next level when it stood at the level
// played (so a replayed level never raises it twice), and the mode's last level writes the
// flag that opens the next mode.
//
// A failure may likewise be earned before its panel shows (a traffic crash shows the fail
// screen 2 s later): from then on the level can no longer be completed, and the clock stops.
//
// The "Success" event is logged once per level, by the completion or by the success panel's
// next, whichever comes first.
//
// A failure runs its steps in this order: the level's sounds off ("All Audio Sources"), the
// scene's audio listeners off, the time scale to 0, then the panel. A fail panel that opens
// with an ad break (AdBreakPause) waits on real time, so it hands over to the fail screen with
// the game stopped. A completion logs its event, then shows its panel.
//
// One sits on the in-level controller's object of the "Gameplay" scene. The behaviours that
// end a level reach it through `current()`; where none exists (a fixture scene), the static
// helpers run the steps without the once-only guard and write a debug line.

#include <string_view>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Engine;

struct FailSteps {
  bool silenceLevelSounds = false;  // deactivate the object named "All Audio Sources" (time-up)
  bool muteListener = false;        // disable the scene's audio listeners (a crash)
};

class LevelOutcome : public Behaviour {
 public:
  // As the driver reads `state`: 0 playing, 1 failed, 2 completed, 3 completing, 4 failing.
  enum class State { Playing, Failed, Completed, Completing, Failing };

  static inline Ref<LevelOutcome> instance;  // set on creation; missing once its object is gone

  void awake() override;

  State state() const { return state_; }
  // The level is won; its panel follows. Failures are refused from now on. False, and nothing
  // happens, when the outcome was already decided or a failure earned.
  bool earnCompletion();
  // The level is lost; its panel follows. Completions are refused from now on. False when the
  // outcome was already decided or a completion earned.
  bool earnFailure();
  // Fails the level with `panel` (the crash's ad break or the time-up screen); false when the
  // level's outcome was already decided or a completion earned, and then nothing happens. An
  // earned failure shows its panel here.
  bool fail(GameObject* panel, FailSteps steps);
  // Completes the level: logs `event` (when not empty) and shows `panel`; false, and nothing
  // happens, when the outcome was already decided (an earned completion is not decided yet).
  bool complete(GameObject* panel, std::string_view event = {});

  // True while neither a completion nor a failure has been earned or decided.
  bool open() const { return state_ == State::Playing; }
  // Logs "Success" unless this level has logged it already.
  void logSuccessOnce();

  // Through the scene's LevelOutcome, or unguarded when the scene has none.
  static bool earnCompletion(Engine& engine);
  static bool earnFailure(Engine& engine);
  // False when the scene's outcome is no longer open; true without one.
  static bool levelOpen();
  // True once a failure has been earned or decided.
  static bool levelLost();
  static bool failLevel(Engine& engine, GameObject* panel, FailSteps steps);
  static bool completeLevel(Engine& engine, GameObject* panel, std::string_view event = {});

  static void bind(TypeBuilder<LevelOutcome>& t);

 private:
  static void runFail(Engine& engine, GameObject* panel, FailSteps steps);
  static void runComplete(GameObject* panel, std::string_view event);
  // The store's record of a won level (the unlock count, the next mode's flag).
  static void writeWin(Engine& engine);
  int stateValue() const { return static_cast<int>(state_); }

  State state_ = State::Playing;
  bool successLogged_ = false;
};

}  // namespace hh
