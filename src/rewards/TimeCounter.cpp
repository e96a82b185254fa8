/*
 * Counts the level's time down in whole seconds and fails the level at zero. StartTime or
 * CountDown starts a routine that calls `tick` every second, and tick writes the new time back to
 * `Minutes` and `Seconds`. Those two fields are the only record of the time left, so a change made
 * to them counts from the next tick. Once `timedOut_` is set, no tick counts again.
 */
#include "rewards/TimeCounter.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "ui/Text.h"

namespace hh {

void TimeCounter::start() {
  // Lets ticks count and shows the time, but starts no countdown; that takes StartTime or
  // CountDown.
  check = true;
  Chk_Update();
}

void TimeCounter::update() {
  showTime();
}

void TimeCounter::StartTime() {
  if (timedOut_) return;
  // A second routine would take two seconds off for each real one.
  if (running()) {
    Log::debug("TimeCounter: already counting down");
    return;
  }
  startRoutine(ticks());
}

Routine TimeCounter::ticks() {
  // Waits before the first tick, so the starting time stays up for a full second.
  do {
    co_await WaitSeconds{1};
  } while (tick());
}

void TimeCounter::CountDown() {
  // Takes a second off at once, then starts the routine if none is running. A tick that ends the
  // time or is refused starts nothing.
  if (tick() && !running()) startRoutine(ticks());
}

bool TimeCounter::tick() {
  if (!check || timedOut_ || levelDecided()) return false;
  Log::debug("Enter Count Down");
  // 1:00 is 60 seconds, so 59 remain and are stored as 0 and 59. From 0:00 the result is held at
  // 0, which leads to timeUp.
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
  // Without an outcome object the level counts as undecided and the clock runs on.
  return outcome && outcome->state() != LevelOutcome::State::Playing;
}

void TimeCounter::timeUp() {
  // Set before failLevel, so that StartTime and tick already refuse if called from there.
  timedOut_ = true;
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
  // Fractions and negative parts are settled in the sum: 1.5 minutes and 10 seconds make 100, and
  // 1 minute with -1 seconds makes 59. A sum below zero gives 0, and the cap keeps the cast within
  // int.
  double total = std::round(static_cast<double>(Minutes) * 60 + static_cast<double>(Seconds));
  return total > 0 ? static_cast<int>(std::min(total, 1e9)) : 0;
}

bool TimeCounter::running() const {
  return attached() && engine().scheduler().routineCount(*this) > 0;
}

std::string TimeCounter::format(int totalSeconds) {
  // 65 becomes "1:05" and 600 becomes "10:00"; minutes are not split into hours.
  int s = totalSeconds % 60;
  return std::to_string(totalSeconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void TimeCounter::showTime() {
  Text* label = TimerText.get();
  if (!label) return;
  std::string shown = format(totalSeconds());
  // update comes here every frame, so the label is written only when its text differs.
  if (label->text != shown) label->text = std::move(shown);
}

void TimeCounter::bind(TypeBuilder<TimeCounter>& t) {
  t.field("TimerText", &TimeCounter::TimerText);
  t.field("Minutes", &TimeCounter::Minutes);
  t.field("Seconds", &TimeCounter::Seconds);
  t.field("timeup", &TimeCounter::timeup);
  t.field("check", &TimeCounter::check);
  t.field("tempgameobject", &TimeCounter::tempgameobject);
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
