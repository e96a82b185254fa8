#include "flow/RelaxedClock.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/TimeCounter.h"
#include "ui/Text.h"

namespace hh {

int RelaxedClock::mode(const Preferences& prefs) {
  int m = prefs.getInt(kKey);
  return m == kMoreTime || m == kNoClock ? m : kOff;
}

void RelaxedClock::start() {
  mode_ = mode(engine().prefs());
}

void RelaxedClock::update() {
  TimeCounter* clock = timer.get();
  if (mode_ == kOff || !clock || !clock->running()) return;
  if (mode_ == kNoClock) {
    clock->check = false;  // its next tick finds it stopped, and it never runs out
    return;
  }
  int total = clock->totalSeconds();
  // A clock set afresh (the level's start, a cut scene's new time) gets its extra half.
  if (total > lastSeen_) {
    total += total / 2;
    clock->Minutes = static_cast<float>(total / 60);
    clock->Seconds = static_cast<float>(total % 60);
  }
  lastSeen_ = total;
}

void RelaxedClock::lateUpdate() {
  if (mode_ != kNoClock) return;
  with(*this, &RelaxedClock::label, [](Text& t) { t.text = "No clock"; });
}

void RelaxedClock::bind(TypeBuilder<RelaxedClock>& t) {
  t.field("timer", &RelaxedClock::timer);
  t.field("label", &RelaxedClock::label);
}

}  // namespace hh
