#pragma once
// "Show me": the pause panel asks (the `MoodManager.ShowMe` button) and the level is played again
// from its start by the walkthrough bot's route (RouteRunner, the level's own route), while the
// player watches. Nothing it does is kept: the store is sandboxed (SandboxPreferences) and
// analytics events are held from the moment the player's level is taken away until the showing is
// over, so no progress, coins, stars or events come of it. It ends when the player asks (stop():
// any key or tap, in the window) or by itself a few seconds after the route is done or stuck;
// either way the level restarts from its start as the player had it, on the real store.
//
// Call tick() once before every frame, on any clock; stop() between frames.

#include <optional>
#include <string>

#include "app/PlayerInputs.h"
#include "app/RouteRunner.h"

namespace hh {

class GameApp;

class ShowMe {
 public:
  static constexpr const char* kBanner =
      "Show me: the walkthrough plays this level. Any key or tap stops it.";
  // Seconds the end of the route stays on screen (the success panel comes 5 s after a win).
  static constexpr double kLingerSeconds = 6.5;

  explicit ShowMe(GameApp& app);
  ~ShowMe();
  ShowMe(const ShowMe&) = delete;
  ShowMe& operator=(const ShowMe&) = delete;

  void tick();
  // Ends the showing and restarts the level on the real store; nothing when none plays.
  void stop();
  bool playing() const { return playing_; }
  // How the route went: Running while it plays, Done or Stuck once over.
  RouteRunner::State routeState() const { return state_; }

 private:
  void start();
  // Puts the store and the analytics back as they were.
  void release();

  GameApp& app_;
  PlayerInputs hands_;
  std::optional<RouteRunner> runner_;
  RouteRunner::State state_ = RouteRunner::State::Running;
  bool playing_ = false;
  double overAt_ = -1;  // unscaled time the route ended; -1 while it runs
};

}  // namespace hh
