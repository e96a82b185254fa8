/*
 * Drives the game one decision per frame as a small state machine. tick() first waits out a scene
 * change it has caused, then a pause between taps, then clears ads; after that it plays if a route
 * runner is set and otherwise finds its way through the screens. The index of the next planned
 * level moves on only in finish(), which also records the report and ends the run at the first
 * level not completed. Both the screens and the play code leave a scene through tapAway(), whose
 * target tick() watches until it is gone.
 */
#include "app/Walkthrough.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <ostream>

#include "app/GameApp.h"
#include "core/Engine.h"
#include "flow/LevelOutcome.h"
#include "flow/MissionUnlock.h"
#include "flow/ProgressKeys.h"
#include "flow/RelaxedClock.h"
#include "flow/WalkthroughRoute.h"
#include "scene/SceneManager.h"
#include "services/AdNetwork.h"
#include "services/ConsentService.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace hh {

namespace {

// Per kModes row: what the mode screen's button for the mode and its panel's level buttons
// are bound to.
struct ModeScreen {
  const char* modeButton;
  const char* levelButton;
};
// Indexed by the planned level's mode, so the rows must keep the order of kModes. The assertion
// below compares only the number of rows and would not notice two swapped ones.
constexpr std::array<ModeScreen, 6> kScreens{{
    {"ModeSelection._horsemood", "LevelSelection.OnLevelSelect"},
    {"ModeSelection._lionemood", "LevelSelection1.OnLevelSelect"},
    {"ModeSelection._sheepemood", "LevelSelection2.OnLevelSelect"},
    {"ModeSelection._cowmood", "LevelSelection3.OnLevelSelect"},
    {"ModeSelection._Deermood", "LevelSelection4.OnLevelSelect"},
    {"ModeSelection._Dogmood", "levelselectiondog.OnLevelSelect"},
}};
static_assert(kScreens.size() == kModes.size(), "one mode screen entry per mode row");

constexpr const char* kAgree = "StartImagecontroller.On_AgreeButton";
constexpr const char* kPlay = "MainMenu._play";
constexpr const char* kNext = "MoodManager._Next";
constexpr const char* kRestart = "MoodManager._restart";
constexpr const char* kPause = "MoodManager._pause";
constexpr const char* kHome = "MoodManager._home";

constexpr double kTapPause = 0.25;  // real seconds between two taps
constexpr double kSettle = 0.5;     // real seconds a new scene gets before the bot acts

// The lock the mode screen shows over a mode's button while it is locked; nullptr for horse.
GameObject* modeLock(const Engine& engine, int mode) {
  // The visitor cannot stop the scan, so the test for null keeps the first screen found. Without
  // one the answer is nullptr, and chooseLevel() then goes by the button's own state.
  MissionUnlock* screen = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (!screen) screen = o.getComponent<MissionUnlock>();
  });
  if (!screen) return nullptr;
  switch (mode) {
    case kCamel:
      return screen->camellock.get();
    case kTiger:
      return screen->tigerlock.get();
    case kSheep:
      return screen->sheeplock.get();
    case kDog:
      return screen->doglock.get();
    case kBear:
      return screen->beerlock.get();
    default:
      return nullptr;
  }
}

}  // namespace

// The time limit for the screens starts counting here. An empty plan is over at once: it prints
// its summary, tick() returns false from the first call, and exitStatus() gives 1.
Walkthrough::Walkthrough(GameApp& app, std::vector<PlannedLevel> plan, std::ostream& out)
    : app_(app), plan_(std::move(plan)), out_(out), hands_(app.engine()) {
  progressAt_ = app.engine().time().unscaledTime;
  if (plan_.empty()) end();
}

bool Walkthrough::tick() {
  if (over_) return false;
  double now = app_.engine().time().unscaledTime;
  noteSceneLoad();
  hands_.sync();
  if (leaving_.get()) {  // the tapped scene change has not happened yet
    if (now - progressAt_ > kScreensTimeout) {
      // report() reads the plan at next_, so it may be called only while a level is left. After
      // the last level there is nothing to report as stuck, and the run just ends.
      if (next_ < plan_.size()) {
        finish(report(LevelReport::Outcome::Stuck, "the screens did not change after a tap"));
      } else {
        end();
      }
    }
    return !over_;
  }
  // The reference still has an id but no object: the old scene is gone and the tap has worked.
  // Clearing it makes this branch run once per scene change.
  if (leaving_.id()) {
    leaving_ = {};
    progressAt_ = now;
    // The last level's tap on next is waited for too, so the summary and the count of unsaved
    // writes normally come after the scene has changed.
    if (next_ >= plan_.size()) {
      end();
      return false;
    }
    pause(kSettle);
  }
  // The wait is tested first, so during a pause ads are left alone as well. Clearing an ad uses up
  // the tick, and nothing else is tapped in that frame.
  if (now < waitUntil_ || dismissAds()) return true;
  if (runner_) {
    play();
  } else {
    navigate();
  }
  return !over_;
}

// A level's time counts from when its scene was loaded, not from when the bot, pausing between
// its taps, came to look: the same level takes the same time whichever way it was entered.
void Walkthrough::noteSceneLoad() {
  std::vector<GameObject*> roots = app_.engine().roots();
  // A change of the first root object is what counts as a load. Game time is stored here, while
  // the pauses and limits run on unscaled time.
  GameObject* first = roots.empty() ? nullptr : roots.front();
  if (first == sceneRoot_.get()) return;
  sceneRoot_ = first;
  sceneSince_ = app_.engine().time().time;
}

int Walkthrough::exitStatus() const {
  // Completing a level is not enough: if 3 planned levels are completed but one is not won(), the
  // bot plays through them all and the status is still 1. It is also 1 while levels remain
  // unreported.
  bool allWon =
      reports_.size() == plan_.size() && !plan_.empty() &&
      std::all_of(reports_.begin(), reports_.end(), [](const LevelReport& r) { return r.won(); });
  if (!allWon) return 1;
  return unsavedAtEnd_ ? kUnsavedStatus : 0;
}

int Walkthrough::runOnFixedClock(double frameDt) {
  Engine& engine = app_.engine();
  while (tick()) {
    engine.runFrame(frameDt);
    // Checked after each frame, so bad data stops the run before another tick acts on it. This way
    // out skips end(), so no summary is printed.
    if (const auto& fatal = engine.scenes().fatalError()) {
      std::cerr << "herdhaul: malformed game data: " << *fatal << '\n';
      return 65;
    }
  }
  return exitStatus();
}

bool Walkthrough::dismissAds() {
  bool form = app_.consent().formOnScreen();
  if (!form && !app_.adNetwork().screen().fullScreen) return false;
  // Held inputs are released before the form or ad is dealt with. The form goes first when both
  // are up, and the ad then waits for a later call.
  hands_.letGo();
  if (form) {
    app_.consent().answerForm(true);
  } else {
    app_.adNetwork().act(AdUserAction::Close);
  }
  pause(kTapPause);
  return true;
}

void Walkthrough::pause(double seconds) {
  // A new pause replaces the one before it and does not add to it.
  waitUntil_ = app_.engine().time().unscaledTime + seconds;
}

void Walkthrough::tapAway(Button& button) {
  // The button's own object stands for the scene being left, and is noted before the tap, while it
  // surely exists. The time limit restarts, so it measures this change alone.
  leaving_ = &button.gameObject();
  progressAt_ = app_.engine().time().unscaledTime;
  hands_.tap(button);
}

// [SECTION] The screens

void Walkthrough::navigate() {
  // next_ is in range here: a completed level leaves through tapAway(), and tick() ends the run
  // after the last one before navigate() can be reached again.
  const PlannedLevel& want = plan_[next_];
  Engine& engine = app_.engine();
  // Taps that stay within a scene do not reset this clock, so repeating them without getting
  // anywhere still runs into the limit.
  if (engine.time().unscaledTime - progressAt_ > kScreensTimeout) {
    finish(report(LevelReport::Outcome::Stuck, "the screens did not lead to the level (scene " +
                                                   engine.scenes().activeSceneName() + ")"));
    return;
  }
  if (engine.scenes().activeSceneName() == "Gameplay") {
    // An empty expected_ equals no level, so a level the bot did not choose itself is left through
    // the pause panel. After next is tapped on level 2, level 3 is expected, and it starts
    // directly if the plan wants it.
    if (expected_ == want) {
      startLevel();
    } else {
      leaveLevel();
    }
    return;
  }
  if (!acceptAndPlay()) chooseLevel(want);
}

bool Walkthrough::acceptAndPlay() {
  if (Button* agree = hands_.find(kAgree)) {
    hands_.tap(*agree);
    // Agreeing is followed only by a pause, whereas play replaces the scene and has to go through
    // tapAway().
    pause(kTapPause);
    return true;
  }
  if (Button* play = hands_.find(kPlay)) {
    tapAway(*play);
    return true;
  }
  return false;
}

bool Walkthrough::chooseLevel(const PlannedLevel& want) {
  const ModeScreen& screen = kScreens[static_cast<std::size_t>(want.mode)];
  // The level button is tried before the mode button: once the mode's panel is open, the bot must
  // go on to the level and not tap the mode again.
  if (Button* level = hands_.find(screen.levelButton, want.level, nullptr, false)) {
    if (!level->interactable) {
      finish(report(LevelReport::Outcome::Locked, "the level is locked on its panel"));
      return true;
    }
    expected_ = want;
    tapAway(*level);
    return true;
  }
  if (Button* mode = hands_.find(screen.modeButton, nullptr, nullptr, false)) {
    GameObject* lock = modeLock(app_.engine(), want.mode);
    // Either sign is enough. Reporting the lock here saves waiting for the time limit. True is
    // returned because the tick has been used, even though nothing was tapped.
    if ((lock && lock->activeInHierarchy()) || !mode->interactable) {
      finish(report(LevelReport::Outcome::Locked, "the mode is locked on the mode screen"));
      return true;
    }
    hands_.tap(*mode);
    pause(kTapPause);
    return true;
  }
  // Neither button is there yet; navigate() tries again on the next tick until the time limit.
  return false;
}

// A level other than the one wanted: home through the pause panel.
void Walkthrough::leaveLevel() {
  // This takes two rounds: the first opens the pause panel, and a later tick finds the home button
  // on it.
  if (Button* home = hands_.find(kHome)) {
    expected_.reset();
    tapAway(*home);
  } else if (Button* pauseButton = hands_.find(kPause)) {
    hands_.tap(*pauseButton);
    pause(kTapPause);
  }
}

// [SECTION] Playing a level

void Walkthrough::startLevel() {
  Engine& engine = app_.engine();
  levelStart_ = sceneSince_;
  timing_ = {};
  expected_.reset();
  // Handing over comes before the route is looked up, so a level without a route can be handed
  // over too. over_ is set directly and not through end(), which would print a summary.
  if (stopAtStart_) {
    hands_.letGo();
    arrived_ = true;
    over_ = true;
    return;
  }
  WalkthroughRoute* route =
      WalkthroughRoute::botRoute(engine, plan_[next_].mode, plan_[next_].level);
  if (!route) {
    finish(report(LevelReport::Outcome::Stuck, "the level's data has no walkthrough route"));
    return;
  }
  runner_.emplace(engine, hands_, route->steps);
  timer_ = route->timer;
  finishAllowance_ = route->finish;
  stepsDoneAt_ = -1;
}

void Walkthrough::readTimer() {
  Text* label = timer_.get();
  // When the label is gone or its text is no reading, the readings noted so far stay as they are.
  std::optional<int> reading = label ? LevelReport::readTimer(label->text) : std::nullopt;
  if (reading) timing_.noteTimer(*reading);
}

void Walkthrough::play() {
  // Read first, so that the final reading is in timing_ before finish() is given the report.
  // Success is then tested before failure, and the route moves on only if neither has come.
  readTimer();
  if (Button* next = hands_.find(kNext)) {
    // Copied because finish() advances next_, after which the plan's current entry is another
    // level or past the end.
    const PlannedLevel done = plan_[next_];
    finish(report(LevelReport::Outcome::Completed));
    if (done.level < levelCount(app_.engine(), kModes[static_cast<std::size_t>(done.mode)])) {
      expected_ = PlannedLevel{done.mode, done.level + 1};
    }
    tapAway(*next);
    return;
  }
  LevelOutcome* outcome = LevelOutcome::instance.get();
  if ((outcome && outcome->state() == LevelOutcome::State::Failed) || hands_.find(kRestart)) {
    finish(report(LevelReport::Outcome::Failed, "the level failed"));
    return;
  }
  RouteRunner::State state = runner_->tick();
  double now = app_.engine().time().unscaledTime;
  if (state == RouteRunner::State::Stuck) {
    finish(report(LevelReport::Outcome::Stuck, runner_->problem()));
  } else if (state == RouteRunner::State::Done && stepsDoneAt_ < 0) {
    // The first tick that sees the route done only notes the time. With an allowance of 10, a
    // route done at 40 s may wait until 50 s for the success panel before the level counts as
    // stuck.
    stepsDoneAt_ = now;
  } else if (state == RouteRunner::State::Done && now - stepsDoneAt_ > finishAllowance_) {
    finish(report(LevelReport::Outcome::Stuck,
                  "the level was not completed after the route's last step"));
  }
}

// [SECTION] Reports

LevelReport Walkthrough::report(LevelReport::Outcome outcome, std::string detail) const {
  // Must run before finish() clears the runner and the readings. With no runner, as for a locked
  // level, the playing time is 0.
  LevelReport r;
  r.mode = plan_[next_].mode;
  r.level = plan_[next_].level;
  r.outcome = outcome;
  r.gameSeconds = runner_ ? app_.engine().time().time - levelStart_ : 0;
  r.timerTotal = timing_.timerTotal;
  r.timerLeft = timing_.timerLeft;
  r.timerRan = timing_.timerRan;
  r.noClock = RelaxedClock::mode(app_.engine().prefs()) == RelaxedClock::kNoClock;
  r.detail = std::move(detail);
  return r;
}

void Walkthrough::finish(LevelReport r) {
  hands_.letGo();
  runner_.reset();
  timer_ = {};
  timing_ = {};
  // Taken before the report is moved into the list. The test is for completed, not won, so a level
  // finished with too little time left does not stop the run.
  bool completed = r.outcome == LevelReport::Outcome::Completed;
  out_ << r.line() << '\n' << std::flush;
  reports_.push_back(std::move(r));
  if (!completed) {
    end();
    return;
  }
  ++next_;
}

void Walkthrough::end() {
  // Makes a second call harmless, so the summary is printed once.
  if (over_) return;
  over_ = true;
  hands_.letGo();
  auto won =
      std::count_if(reports_.begin(), reports_.end(), [](const LevelReport& r) { return r.won(); });
  out_ << "walkthrough: " << won << " of " << plan_.size() << " levels won";
  // With 4 levels planned and the second one failed, there are 2 reports and the line names that
  // level. If the last planned level fails, the counts are equal and no stopping place is added.
  if (!reports_.empty() && reports_.size() < plan_.size()) {
    const LevelReport& at = reports_.back();
    out_ << "; stopped at " << WalkthroughRoute::modeName(at.mode) << ' ' << at.level;
  }
  out_ << '\n';
  const Preferences& prefs = app_.engine().prefs();
  unsavedAtEnd_ = prefs.unsavedCount();
  if (unsavedAtEnd_) {
    out_ << "walkthrough: the progress is not saved: " << unsavedAtEnd_
         << " of the game's writes wait in memory (" << prefs.unsaved().value_or("") << ")\n";
  }
  out_ << std::flush;
}

}  // namespace hh
