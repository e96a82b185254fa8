#pragma once
// The in-level controller of the "Gameplay" scene. On creation it activates the root of the mode
// whose mode key is 1; its operations serve the pause, fail, success and time-up panels. Every
// operation that leaves or restarts the scene sets the time scale back to 1 first; pause and
// resume leave it alone. It keeps no state: every decision is read from the keys.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class MoodManager : public Behaviour {
 public:
  ObjectRef _HorseMode, _LionMode, _SheepMode, _CowMode, _DeerMode, _dogMode;
  ObjectRef _pausepannel;
  std::vector<ObjectRef> Pause_Obj;  // hidden while paused, shown again on resume

  void awake() override;

  void _pause();
  void _resume();
  void _restart();
  void _home();
  // Advances the chosen mode: below its last level, to the next level (level and unlock keys,
  // "Gameplay", then the level-complete event); at its last level, opens the next mode and
  // returns to "LevelSelection"; above it, does nothing.
  void _Next();
  void spinner();
  void HomeFail();
  void HomePause();
  void HomeSuccess();
  void Success();

  static void bind(TypeBuilder<MoodManager>& t);

 private:
  ObjectRef* rootOf(int mode);
};

}  // namespace hh
