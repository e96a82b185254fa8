/*
 * Checks that wrong ways of playing a level end as their data expects. LevelProver::run takes the
 * requested levels and calls play() once per wrong way, each time on a new LevelGame. There a
 * Referee drives the route frame by frame, watches the level's outcome and the stored values, and
 * returns a verdict that becomes one printed report line. The exit status sums up the reports.
 */
#include "app/LevelProver.h"

#include <cstdio>
#include <iostream>
#include <ostream>

#include "app/LevelGame.h"
#include "app/PlayerInputs.h"
#include "app/RouteRunner.h"
#include "core/Engine.h"
#include "flow/LevelOutcome.h"
#include "flow/TimeCounter.h"
#include "scene/JsonText.h"
#include "ui/Text.h"

namespace hh {

namespace {

using Expect = WalkthroughRoute::Expect;

// The wrong ways the level's data carries, in scene order.
std::vector<const WalkthroughRoute*> wrongWays(const Engine& engine, const PlannedLevel& level) {
  std::vector<const WalkthroughRoute*> found;
  for (const WalkthroughRoute* r : WalkthroughRoute::forLevel(engine, level.mode, level.level)) {
    if (r->isWrongWay()) found.push_back(r);
  }
  return found;
}

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

// Plays one wrong way and judges it as it goes.
class Referee {
 public:
  // Copies what it needs from the route, so nothing here refers to it once play has begun. start_
  // is the game time at the level's start, from which when() counts.
  Referee(LevelGame& game, const WalkthroughRoute& route, std::vector<RouteStep> steps)
      : game_(game),
        hands_(game.engine()),
        runner_(game.engine(), hands_, std::move(steps)),
        expect_(route.expect),
        finish_(route.finish),
        store_(route.store),
        start_(game.engine().time().time) {
    // A route without a timer leaves clock_ empty, and timeUp_ then stays false.
    if (Text* label = route.timer.get()) clock_ = label->gameObject().getComponent<TimeCounter>();
  }

  // Plays to the verdict; empty when the wrong way held, else what happened instead.
  std::optional<std::string> play() {
    // A frame that dismisses an ad still runs but skips tick(), so the route neither advances nor
    // is judged on it.
    for (;;) {
      hands_.sync();
      if (!game_.dismissAds()) {
        if (auto verdict = tick()) return *verdict;
      }
      if (!game_.frame()) return "malformed game data: " + *game_.fatalError();
    }
  }

 private:
  // The verdict once there is one: an empty string when the wrong way held.
  std::optional<std::string> tick() {
    // Outcomes that contradict the expectation are tested first, on each tick, so they end the
    // play even in the middle of the route. No value means play on; an empty string means the
    // wrong way held.
    observe();
    const double now = game_.engine().time().unscaledTime;
    if (completed_ && expect_ != Expect::Won) return "the level was won after " + when();
    if (failed_ && expect_ == Expect::Won) {
      return std::string(timeUp_ ? "the time ran out" : "the level failed") + " after " + when();
    }
    if (timeUp_ && expect_ == Expect::Failed) return "the time ran out after " + when();
    // An expected failure or time-up also settles the verdict at once, without waiting for the
    // remaining steps, but only if the stored values match too.
    if (expect_ == Expect::TimeUp && timeUp_) return storeVerdict();
    if (expect_ == Expect::Failed && failed_) return storeVerdict();
    // The route is ticked until it is done, and the wait starts from that moment. An expected win
    // is judged only after this, so a level won early still has its last steps played.
    if (doneAt_ < 0) {
      RouteRunner::State state = runner_.tick();
      if (state == RouteRunner::State::Stuck) return "the route got stuck: " + runner_.problem();
      if (state == RouteRunner::State::Done) doneAt_ = now;
      return std::nullopt;
    }
    if (expect_ == Expect::Won && completed_) return storeVerdict();
    // The outcome has finish_ seconds of unscaled time to show itself. With finish_ at 3 and the
    // last step done at 20, the switch is reached at 23. For NotWon, getting this far without a
    // win is the success.
    if (now - doneAt_ < finish_) return std::nullopt;
    switch (expect_) {
      case Expect::NotWon:
        return storeVerdict();
      case Expect::Won:
        return "the level was not won " + seconds(finish_) + " after the route's last step";
      case Expect::Failed:
        return "the level did not fail " + seconds(finish_) + " after the route's last step";
      case Expect::TimeUp:
        return "the time did not run out " + seconds(finish_) + " after the route's last step";
    }
    return std::nullopt;
  }

  // What the level has come to so far; it stays known once the level's scene is left.
  void observe() {
    LevelOutcome* outcome = LevelOutcome::instance.get();
    // No outcome object means nothing new to learn; the flags keep what was seen before.
    if (!outcome) return;
    const LevelOutcome::State state = outcome->state();
    const bool completed =
        state == LevelOutcome::State::Completed || state == LevelOutcome::State::Completing;
    const bool failed = state == LevelOutcome::State::Failed;
    // Runs only when an outcome is first seen, so the time is not moved by later frames showing
    // the same state. Completing already counts as completed.
    if ((completed && !completed_) || (failed && !failed_)) {
      decidedAt_ = game_.engine().time().time - start_;
    }
    completed_ = completed_ || completed;
    if (failed && !failed_) {
      // Whether the clock ran out is read once, on the first frame that shows the failure. It must
      // come before failed_ is set below, or the condition would never hold.
      TimeCounter* clock = clock_.get();
      timeUp_ = clock && clock->timedOut();
    }
    failed_ = failed_ || failed;
  }

  std::string when() const { return seconds(decidedAt_) + " of play"; }

  std::string storeVerdict() const {
    const Preferences& prefs = game_.engine().prefs();
    // Stops at the first mismatch: a key that should hold 3 but holds 2 gives "reads 2, not 3". An
    // empty list passes.
    for (const auto& [key, want] : store_) {
      const int value = prefs.getInt(key);
      if (value != want) {
        return "\"" + key + "\" reads " + std::to_string(value) + ", not " + std::to_string(want);
      }
    }
    return {};
  }

  LevelGame& game_;
  PlayerInputs hands_;
  RouteRunner runner_;
  Expect expect_;
  float finish_;
  std::vector<std::pair<std::string, int>> store_;
  Ref<TimeCounter> clock_;
  double start_;
  double doneAt_ = -1;  // real time the route's last step ended
  bool completed_ = false, failed_ = false, timeUp_ = false;
  double decidedAt_ = 0;
};

}  // namespace

std::string WrongWayReport::line() const {
  char buf[160];
  if (name.empty()) {
    std::snprintf(buf, sizeof buf, "%-5s %d  no wrong ways in its data",
                  WalkthroughRoute::modeName(level.mode), level.level);
    return buf;
  }
  // snprintf cuts an overlong row to the buffer. The reason is appended to the string afterwards,
  // so it is kept whole.
  std::snprintf(buf, sizeof buf, "%-5s %d  %-36s %-8s %s", WalkthroughRoute::modeName(level.mode),
                level.level, name.c_str(), WalkthroughRoute::expectName(expect),
                held ? "held" : "BROKEN");
  std::string out = buf;
  if (!held) out += " (" + why + ")";
  return out;
}

// Plays the wrong way at `index` and sets `count` to how many the level has, which is known only
// once the level is loaded. A level not reached sets it to 0, so the caller does not retry it for
// further indexes.
WrongWayReport LevelProver::play(PlannedLevel level, std::size_t index, std::size_t& count) {
  WrongWayReport r;
  r.level = level;
  LevelGame game(options_, level);
  if (auto why = game.reach()) {
    count = 0;
    r.name = "(reaching the level)";
    r.why = "not reached: " + *why;
    return r;
  }
  std::vector<const WalkthroughRoute*> ways = wrongWays(game.engine(), level);
  count = ways.size();
  if (index >= ways.size()) return r;  // none: no name
  const WalkthroughRoute& route = *ways[index];
  // A named report counts as played in run(), even when its steps cannot be prepared; an unnamed
  // one means the level has no wrong way at this index.
  r.name = route.wrongWay;
  r.expect = route.expect;
  std::string why;
  std::vector<RouteStep> steps = route.playedSteps(game.engine(), why);
  if (!why.empty()) {
    r.why = why;
    return r;
  }
  std::optional<std::string> verdict = Referee(game, route, std::move(steps)).play();
  r.held = verdict && verdict->empty();
  if (!r.held) r.why = verdict ? *verdict : "no verdict";
  return r;
}

int LevelProver::run(std::string_view request, std::ostream& out) {
  reports_.clear();
  try {
    std::string why;
    auto levels = levelsAsked(request, options_, why);
    if (!levels) {
      std::cerr << "herdhaul: " << why << '\n';
      return 64;
    }
    for (const PlannedLevel& level : *levels) {
      // Starts at 1 so that play() runs at least once and fills in the real number. With 3 wrong
      // ways it runs for 0, 1 and 2; with none, the single report says so.
      std::size_t count = 1;
      for (std::size_t i = 0; i < count; ++i) {
        reports_.push_back(play(level, i, count));
        out << reports_.back().line() << '\n' << std::flush;
      }
    }
  } catch (const DataError& e) {
    // Reached by data errors thrown while listing levels or opening a game. Those found while
    // frames run come back as a report's reason instead and lead to status 1.
    std::cerr << "herdhaul: malformed game data: " << e.what() << '\n';
    return 65;
  }
  std::size_t held = 0, played = 0, without = 0;
  for (const WrongWayReport& r : reports_) {
    played += !r.name.empty();
    without += r.name.empty();
    held += r.held;
  }
  out << "prover: " << held << " of " << played << " wrong ways held";
  if (without > 0)
    out << "; " << without << (without == 1 ? " level has" : " levels have") << " none";
  out << '\n' << std::flush;
  // A level without wrong ways fails the run too: 5 of 5 held with one such level still returns 1.
  return held == played && without == 0 ? 0 : 1;
}

}  // namespace hh
