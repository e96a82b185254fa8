#pragma once
// The in-level controller of the "Gameplay" scene. On creation it activates the root of the mode
// whose mode key is 1; its operations serve the pause, fail, success and time-up panels. Every
// operation that leaves or restarts the scene sets the time scale back to 1 first. While the
// pause panel shows the game stands still (time scale 0: physics, the level timer, traffic and
// every delayed call wait); resume brings back the time scale that was in force before the
// pause. Progress decisions are read from the keys; the only state kept is that time scale and
// whether a scene change has been asked for: once one has, the panels' other buttons (a second
// Next, Retry, Home or Spin pressed in the same frame) change nothing, so a double press cannot
// advance the level twice or open the next mode past a level never played.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class GameplayController : public Behaviour {
 public:
  static inline Ref<GameplayController> instance;  // set on creation

  ObjectRef _HorseMode, _LionMode, _SheepMode, _CowMode, _DeerMode, _dogMode;
  ObjectRef _pausepannel;
  std::vector<ObjectRef> Pause_Obj;  // hidden while paused, shown again on resume

  void awake() override;
  // The app going to the background (the window losing its focus, a call on a phone) pauses a
  // level in play, so its clock, its traffic and its gauges wait for the player's return, who
  // finds the pause panel. A decided level, or one already paused or being left, is left alone.
  void onApplicationPause(bool paused) override;

  // Shows the pause panel, hides `Pause_Obj` and stops scaled time. A second pause while paused
  // keeps the time scale saved by the first.
  void _pause();
  // Shows `Pause_Obj`, hides the pause panel and restores the time scale saved by the pause
  // (without a pause before it, the time scale is left as it is). An object of `Pause_Obj` that
  // another panel still hides (the controls of play under the "Get ready" cover) stays hidden:
  // that panel shows it when it goes.
  void _resume();
  bool paused() const { return paused_; }
  // True while the pause keeps `object` hidden: it is one of `Pause_Obj` and the game is paused.
  bool keepsHidden(const GameObject& object) const;
  void _restart();
  void _home();
  // Advances the chosen mode: below its last level, to the next level (the level key,
  // "Gameplay", then the level-complete event; the win itself has opened that level, see
  // LevelOutcome); at its last level, writes the next mode's flag (the win has written it too)
  // and returns to "LevelSelection"; above it, does nothing.
  void _Next();
  void spinner();
  void HomeFail();
  void HomePause();
  void HomeSuccess();
  // Logs "Success", unless the level's completion has logged it already.
  void Success();
  // The pause panel's "Show me": asks for the level to be played from its start by the
  // walkthrough bot while the player watches. The front-end that can show it takes the request
  // (takeShowMeRequest) before its next frame; without one nothing happens.
  void ShowMe();
  bool takeShowMeRequest();

  static void bind(TypeBuilder<GameplayController>& t);

 private:
  ObjectRef* rootOf(int mode);
  // Leaves the pause for a scene change: the time scale goes to 1, whatever was saved.
  void leavePause();
  // Marks the scene change asked for; false (with a debug line) when one has been already.
  bool beginLeaving();

  bool paused_ = false;
  float timeScaleBeforePause_ = 1;
  bool showMeAsked_ = false;
  bool leaving_ = false;  // a scene change is on its way
};

}  // namespace hh
