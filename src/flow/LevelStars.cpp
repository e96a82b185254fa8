/*
 * Follows a level until it is won or lost and turns a win into stars and a time. start() fixes
 * which mode and level the result belongs to, update() collects the clock's start and the seconds
 * played, and record() rates, saves and shows the result. `recorded_` ends the watch after either
 * outcome, so a result is saved at most once per level run. The static functions define the
 * preference keys that saving and summing share.
 */
#include "flow/LevelStars.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "flow/RelaxedClock.h"
#include "flow/RescueCount.h"
#include "flow/TimeCounter.h"
#include "ui/Text.h"

namespace hh {

int LevelStars::starsFor(int left, int clockSeconds, bool rescued) {
  if (clockSeconds <= 0) return rescued ? 2 : 3;
  // Multiplying avoids the rounding of a division: on a 90-second clock 23 left gives 92 and two
  // stars, 22 gives 88 and one, and 45 gives 90 and three, or two after a rescue.
  int stars = 1;
  if (left * 4 >= clockSeconds) stars = 2;
  if (left * 2 >= clockSeconds && !rescued) stars = 3;
  return stars;
}

std::string LevelStars::starsKey(const ModeKeys& mode, int level, bool relaxed) {
  return std::string(mode.levelKey) + std::to_string(level) + (relaxed ? "RelaxedStars" : "Stars");
}

std::string LevelStars::bestKey(const ModeKeys& mode, int level, bool relaxed) {
  return std::string(mode.levelKey) + std::to_string(level) + (relaxed ? "RelaxedBest" : "Best");
}

int LevelStars::savedStars(Preferences& prefs, const ModeKeys& mode, int level, bool relaxed) {
  // A missing or out-of-range stored value cannot push a total outside 0 to 3 stars per level.
  return std::clamp(prefs.getInt(starsKey(mode, level, relaxed)), 0, 3);
}

int LevelStars::totalStars(Engine& engine) {
  const auto counts = levelCounts(engine);
  int total = 0;
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    for (int level = 1; level <= counts[m]; ++level)
      total += savedStars(engine.prefs(), kModes[m], level);
  }
  return total;
}

void LevelStars::start() {
  mode_ = chosenMode();
  // Read at the start because MoodManager::_Next moves this key on to the next level after a win.
  level_ = mode_ ? engine().prefs().getInt(mode_->levelKey) : 0;
  setEachActive(*this, &LevelStars::starShapes, false);
}

void LevelStars::update() {
  if (recorded_) return;
  LevelOutcome* outcome = LevelOutcome::instance.get();
  // Without a LevelOutcome the level counts as still playing, so nothing is recorded.
  LevelOutcome::State state = outcome ? outcome->state() : LevelOutcome::State::Playing;
  if (state == LevelOutcome::State::Failed) {
    // A lost level stops the watch without saving or showing anything.
    recorded_ = true;
    return;
  }
  if (TimeCounter* clock = timer.get(); clock && clock->running()) {
    // The highest reading seen while the clock runs stands for its full length; it stays 0 if no
    // clock ever ran.
    clockStart_ = std::max(clockStart_, clock->totalSeconds());
  }
  if (state == LevelOutcome::State::Playing) {
    played_ += engine().time().deltaTime;
    return;
  }
  record();
}

void LevelStars::record() {
  recorded_ = true;
  RescueCount* r = rescue.get();
  bool rescued = r && r->rescues() > 0;
  TimeCounter* clock = timer.get();
  int left = clock ? clock->totalSeconds() : 0;
  int clockSeconds = clockStart_ > 0 ? clockStart_ : 0;
  earned_ = starsFor(left, clockSeconds, rescued);
  // A 120-second clock showing 55 at the win gives 65 seconds taken; without a clock the fraction
  // of the seconds played is dropped.
  taken_ = clockSeconds > 0 ? clockSeconds - left : static_cast<int>(played_);
  // A stored best of 0 means none, so a win must count as at least one second.
  taken_ = std::max(taken_, 1);
  int bestTime = taken_;
  bool relaxed = RelaxedClock::mode(engine().prefs()) != RelaxedClock::kOff;
  // A result with no chosen mode or a level outside the mode's range is still shown, but not
  // saved, and its own time then appears as the best.
  if (mode_ && level_ >= 1 && level_ <= levelCount(engine(), *mode_)) {
    Preferences& prefs = engine().prefs();
    std::string sk = starsKey(*mode_, level_, relaxed), bk = bestKey(*mode_, level_, relaxed);
    if (earned_ > prefs.getInt(sk)) prefs.setInt(sk, earned_);
    int before = prefs.getInt(bk);
    // Stars and time improve separately, so the saved pair may come from two different wins.
    if (before <= 0 || taken_ < before) {
      prefs.setInt(bk, taken_);
    } else {
      bestTime = before;
    }
  }
  for (std::size_t i = 0; i < starShapes.size(); ++i) {
    // Earning 2 lights shapes 0 and 1 and switches the rest off.
    bool on = static_cast<int>(i) < earned_;
    with(*this, &LevelStars::starShapes, i, [on](GameObject& o) { o.setActive(on); });
  }
  with(*this, &LevelStars::summary, [&](Text& t) {
    t.text = std::to_string(earned_) + (earned_ == 1 ? " star" : " stars") +
             (relaxed ? " (relaxed)" : "") + "   Time " + TimeCounter::format(taken_) + "   Best " +
             TimeCounter::format(bestTime);
  });
}

void LevelStars::bind(TypeBuilder<LevelStars>& t) {
  t.field("timer", &LevelStars::timer);
  t.field("rescue", &LevelStars::rescue);
  t.field("starShapes", &LevelStars::starShapes);
  t.field("summary", &LevelStars::summary);
  t.readonly("earned", &LevelStars::earned);
  t.readonly("taken", &LevelStars::taken);
}

}  // namespace hh
