/*
 * Plays the current level's walkthrough route when the level asks for it, then loads the level
 * anew for the player. Each tick looks for a request, advances the runner, or waits out
 * kLingerSeconds once the route is done or stuck. From start until release the store is sandboxed
 * and analytics are held.
 */
#include "app/ShowMe.h"

#include "app/GameApp.h"
#include "core/Log.h"
#include "core/SandboxPreferences.h"
#include "flow/GameplayController.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {
constexpr const char* kGameplay = "Gameplay";
}

ShowMe::ShowMe(GameApp& app) : app_(app), hands_(app.engine()) {}

ShowMe::~ShowMe() {
  // Only lifts the sandbox and the analytics hold; no scene is loaded from here.
  if (playing_) release();
}

void ShowMe::tick() {
  if (!playing_) {
    GameplayController* level = GameplayController::instance.get();
    if (level && level->takeShowMeRequest()) start();
    return;
  }
  Engine& engine = app_.engine();
  // overAt_ is negative while the route plays, then holds the real time at which it ended.
  if (runner_ && overAt_ < 0) {
    state_ = runner_->tick();
    if (state_ == RouteRunner::State::Running) return;
    if (state_ == RouteRunner::State::Stuck) Log::debug("show me: " + runner_->problem());
    hands_.letGo();
    overAt_ = engine.time().unscaledTime;
  }
  if (engine.time().unscaledTime - overAt_ >= kLingerSeconds) stop();
}

void ShowMe::start() {
  Engine& engine = app_.engine();
  int index = engine.scenes().indexOf(kGameplay);
  const ModeKeys* mode = chosenMode();
  if (index < 0 || !mode) return;
  int level = engine.prefs().getInt(mode->levelKey);
  // This first lookup only tells whether there is a route, while giving up still leaves the
  // player's level untouched.
  WalkthroughRoute* route =
      WalkthroughRoute::botRoute(engine, static_cast<int>(mode - kModes.data()), level);
  if (!route) {
    Log::debug("show me: the level has no walkthrough route");
    return;
  }
  // The player's level goes while the store is still theirs; what follows writes nowhere.
  engine.clearScene();
  app_.store().setSandboxed(true);
  app_.analytics().setHeld(true);
  playing_ = true;
  state_ = RouteRunner::State::Running;
  overAt_ = -1;
  engine.scenes().loadNow(index);
  engine.setTimeScale(1);
  // Asked for again, because the scene of the first lookup has been cleared and loaded anew.
  route = WalkthroughRoute::botRoute(engine, static_cast<int>(mode - kModes.data()), level);
  if (!route) {
    stop();
    return;
  }
  runner_.emplace(engine, hands_, route->steps);
  Log::debug("show me: playing " + std::string(mode->levelKey) + " " + std::to_string(level));
}

void ShowMe::stop() {
  if (!playing_) return;
  Engine& engine = app_.engine();
  hands_.letGo();
  runner_.reset();
  // The shown level goes while the sandbox still takes its writes.
  engine.clearScene();
  // Comes before the load, so that the restarted level works on the player's own store.
  release();
  engine.scenes().loadNow(engine.scenes().indexOf(kGameplay));
  engine.setTimeScale(1);
  Log::debug("show me: over, the level starts again");
}

void ShowMe::release() {
  app_.store().setSandboxed(false);
  app_.analytics().setHeld(false);
  playing_ = false;
}

}  // namespace hh
