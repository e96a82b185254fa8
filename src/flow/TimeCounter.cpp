/*
 * Counts down in a coroutine that waits, calls tick and repeats until tick returns false.
 * `counting_` says the clock should run and survives deactivation, while running() asks the
 * scheduler whether a routine exists; onDisable and onEnable use that difference to save and
 * resume a partial second. The time left lives only in `Minutes` and `Seconds`, so a write from
 * outside counts from the next tick.
 */
#include "flow/TimeCounter.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "ui/Text.h"

namespace hh {

void TimeCounter::start() {
  check = true;
  Chk_Update();
}

void TimeCounter::update() {
  showTime();
}

void TimeCounter::StartTime() {
  if (timedOut_) return;
  if (counting_) {
    Log::debug("TimeCounter: already counting down");
    return;
  }
  counting_ = true;
  // On an inactive object only `counting_` is set, and onEnable starts the routine later.
  if (attached() && gameObject().activeInHierarchy()) startRoutine(ticks(1));
}

// The routines end with the object's activation; the clock they kept runs on from the next one.
void TimeCounter::onDisable() {
  if (!counting_ || !running()) return;
  // A negative `nextTickAt_` means the routine still waits for the cover, so a full second is
  // kept. Otherwise a tick due at 12.0 with the time at 11.4 leaves 0.6 s.
  leftOfSecond_ = nextTickAt_ < 0 ? 1 : std::clamp(nextTickAt_ - engine().time().time, 0.0, 1.0);
}

void TimeCounter::onEnable() {
  if (counting_ && !running()) startRoutine(ticks(leftOfSecond_));
}

bool TimeCounter::coverShown() const {
  GameObject* panel = cover.get();
  return panel && panel->activeInHierarchy();
}

Routine TimeCounter::ticks(double firstWait) {
  nextTickAt_ = -1;
  while (coverShown())
    co_await NextFrame{};
  double wait = firstWait;
  do {
    nextTickAt_ = engine().time().time + wait;
    co_await WaitSeconds{wait};
    // Only the first wait can be a partial second.
    wait = 1;
  } while (tick());
}

void TimeCounter::CountDown() {
  // A direct call takes its second at once, and starts a chain only if time remains and none is
  // running.
  if (tick() && !running()) {
    counting_ = true;
    startRoutine(ticks(1));
  }
}

bool TimeCounter::tick() {
  // Each of these ends the chain instead of skipping a tick; with `counting_` cleared, onEnable
  // does not resume it.
  if (!check || timedOut_ || levelDecided()) {
    counting_ = false;
    return false;
  }
  Log::debug("Enter Count Down");
  // From 1:00 this gives 60 - 1 = 59, written back as 0 and 59. After StopTimer it would be -1,
  // hence the clamp.
  int left = totalSeconds() - 1;
  if (left < 0) left = 0;
  Minutes = static_cast<float>(left / 60);
  Seconds = static_cast<float>(left % 60);
  showTime();
  if (left > 0) return true;
  timeUp();
  return false;
}

bool TimeCounter::levelDecided() {
  LevelOutcome* outcome = LevelOutcome::instance.get();
  return outcome && outcome->state() != LevelOutcome::State::Playing;
}

void TimeCounter::timeUp() {
  // Set before failLevel, so a tick or StartTime reached from there returns at once.
  timedOut_ = true;
  counting_ = false;
  Minutes = 0;
  Seconds = 0;
  showTime();
  tempgameobject = engine().find("All Audio Sources");
  LevelOutcome::failLevel(engine(), timeup.get(), {.silenceLevelSounds = true});
}

void TimeCounter::MinusMinute() {
  Minutes -= 1;
}

void TimeCounter::MinusSeconds() {
  Seconds -= 1;
}

void TimeCounter::StopTimer() {
  Minutes = 0;
  Seconds = 0;
}

void TimeCounter::Chk_Update() {
  Log::debug("Enter Update");
  showTime();
}

int TimeCounter::totalSeconds() const {
  double total = std::round(static_cast<double>(Minutes) * 60 + static_cast<double>(Seconds));
  // The cap keeps the cast within int; a negative or NaN total reads as 0.
  return total > 0 ? static_cast<int>(std::min(total, 1e9)) : 0;
}

bool TimeCounter::running() const {
  return attached() && engine().scheduler().routineCount(*this) > 0;
}

std::string TimeCounter::format(int totalSeconds) {
  int s = totalSeconds % 60;
  return std::to_string(totalSeconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void TimeCounter::showTime() {
  Text* label = TimerText.get();
  if (!label) return;
  std::string shown = format(totalSeconds());
  // Called every frame, so the label is written only when its text changes.
  if (label->text != shown) label->text = std::move(shown);
}

void TimeCounter::bind(TypeBuilder<TimeCounter>& t) {
  t.field("TimerText", &TimeCounter::TimerText);
  t.field("Minutes", &TimeCounter::Minutes);
  t.field("Seconds", &TimeCounter::Seconds);
  t.field("timeup", &TimeCounter::timeup);
  t.field("check", &TimeCounter::check);
  t.field("tempgameobject", &TimeCounter::tempgameobject);
  t.field("cover", &TimeCounter::cover);
  t.readonly("running", &TimeCounter::running);
  t.readonly("timedOut", &TimeCounter::timedOut);
  t.op("StartTime", &TimeCounter::StartTime);
  t.op("CountDown", &TimeCounter::CountDown);
  t.op("MinusMinute", &TimeCounter::MinusMinute);
  t.op("MinusSeconds", &TimeCounter::MinusSeconds);
  t.op("StopTimer", &TimeCounter::StopTimer);
  t.op("Chk_Update", &TimeCounter::Chk_Update);
}

}  // namespace hh
