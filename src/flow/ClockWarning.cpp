/*
 * Decides once a frame whether the clock is in its last seconds, recolours the label when that
 * answer changes and plays the tick when the second changes.
 */
#include "flow/ClockWarning.h"

#include "audio/AudioSource.h"
#include "core/TypeBuilder.h"
#include "flow/LevelOutcome.h"
#include "flow/TimeCounter.h"
#include "ui/Text.h"

namespace hh {

// Keeps the scene's colour before update() can overwrite it, so that it can be put back later.
void ClockWarning::start() {
  if (Text* t = label.get()) normal_ = t->color;
}

void ClockWarning::update() {
  TimeCounter* clock = timer.get();
  int left = clock ? clock->totalSeconds() : 0;
  LevelOutcome* outcome = LevelOutcome::instance.get();
  bool playing = !outcome || outcome->state() == LevelOutcome::State::Playing;
  // Zero seconds left is no warning: with warnBelow 10 it covers 10 down to 1.
  bool warn = clock && playing && clock->running() && left > 0 && left <= warnBelow;
  if (warn != warning_) {
    warning_ = warn;
    if (Text* t = label.get()) t->color = warn ? warnColor : normal_;
  }
  if (!warn) {
    // No warned second equals -1, so a warning that begins again ticks at once.
    lastTicked_ = -1;
    return;
  }
  if (left == lastTicked_) return;
  lastTicked_ = left;
  if (auto* sound = gameObject().getComponent<AudioSource>()) sound->playOneShot(tick);
}

void ClockWarning::bind(TypeBuilder<ClockWarning>& t) {
  t.field("timer", &ClockWarning::timer);
  t.field("label", &ClockWarning::label);
  t.field("warnBelow", &ClockWarning::warnBelow);
  t.field("warnColor", &ClockWarning::warnColor);
  t.field("tick", &ClockWarning::tick);
  t.readonly("warning", &ClockWarning::warning);
}

}  // namespace hh
