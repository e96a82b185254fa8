#pragma once
// The walkthrough bot: plays a plan of levels (WalkthroughPlan) from the game as it stands
// (a fresh install, usually) through the real screens, with a player's inputs only: it accepts
// the privacy panel, taps play, the mode button and the level button, plays the level by its
// route (RouteRunner, on the route the level's data carries), and taps the success panel's next.
// Full-screen ads and the consent form it closes or answers as a player would. It never moves
// an object or writes a key.
//
// Call tick() once before every frame, on any clock: headless on the fixed clock as fast as it
// goes, or in the window at normal speed. Each level played prints one line (LevelReport) as it
// ends; the walkthrough stops at the first level that is not completed, and prints a summary.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelReport.h"
#include "app/PlayerInputs.h"
#include "app/RouteRunner.h"
#include "app/WalkthroughPlan.h"
#include "core/Handle.h"

namespace hh {

class Button;
class GameApp;
class Text;

class Walkthrough {
 public:
  Walkthrough(GameApp& app, std::vector<PlannedLevel> plan, std::ostream& out);

  // Acts for the coming frame; the game must have booted. False once the walkthrough is over.
  bool tick();
  // 0 when every planned level was won (completed with a quarter of its timer left) and saved;
  // 1 when one was not won; kUnsavedStatus when all were, but the disk refused some writes.
  int exitStatus() const;
  static constexpr int kUnsavedStatus = 74;
  // Plays to the end on the fixed clock, `frameDt` seconds a frame, as fast as it goes, and
  // returns the exit status; 65 (with the message on standard error) when the game data turns
  // out malformed on the way.
  int runOnFixedClock(double frameDt);
  const std::vector<LevelReport>& reports() const { return reports_; }

  // Takes the plan's first level only as far as its start, and hands it over there: tick()
  // then returns false with arrived() true, and the caller plays the level its own way (the
  // level prover, the level monkey). Call before the first tick().
  void stopAtLevelStart() { stopAtStart_ = true; }
  bool arrived() const { return arrived_; }
  // Closes a full-screen ad or answers the consent form as a player would; true when it did.
  bool dismissAds();

  // Real seconds the screens may take to lead on to the next level before the bot gives up.
  static constexpr double kScreensTimeout = 120;

 private:
  void navigate();
  bool acceptAndPlay();
  bool chooseLevel(const PlannedLevel& want);
  void leaveLevel();
  void startLevel();
  void play();
  void readTimer();

  // Taps a button that replaces the scene; the bot waits for the new scene before going on.
  void tapAway(Button& button);
  void pause(double seconds);
  void noteSceneLoad();
  LevelReport report(LevelReport::Outcome outcome, std::string detail = {}) const;
  void finish(LevelReport r);
  void end();

  GameApp& app_;
  std::vector<PlannedLevel> plan_;
  std::ostream& out_;
  PlayerInputs hands_;
  std::vector<LevelReport> reports_;
  std::size_t next_ = 0;                  // index in plan_ of the level to play next
  std::optional<PlannedLevel> expected_;  // the level the last tap led to
  std::optional<RouteRunner> runner_;     // set while a level is played
  Ref<Text> timer_;
  float finishAllowance_ = 0;
  double levelStart_ = 0;    // game time
  ObjectRef sceneRoot_;      // the first root of the scene in play, to see a load
  double sceneSince_ = 0;    // game time at which the scene in play was loaded
  double stepsDoneAt_ = -1;  // real time the route's last step ended
  LevelReport timing_;       // the timer readings of the level being played
  ObjectRef leaving_;        // an object of the scene a tap is replacing
  double waitUntil_ = 0;     // real time before which the bot does nothing
  double progressAt_ = 0;    // real time of the last step forward on the screens
  bool over_ = false;
  bool stopAtStart_ = false;
  bool arrived_ = false;
  // Writes of the game the disk had refused when the walkthrough ended.
  std::size_t unsavedAtEnd_ = 0;
};

}  // namespace hh
