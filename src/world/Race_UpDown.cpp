#include "world/Race_UpDown.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "world/WorldKeys.h"

namespace hh {

namespace {
constexpr double kTaskSeconds = 0.1;
constexpr float kStep = 0.01f;
constexpr float kRaceTop = 0.6f;       // the ramp adds a step while the volume is at most this
constexpr float kBreakFloor = 0.302f;  // braking takes a step while the volume is above this
}  // namespace

void Race_UpDown::onEnable() {
  Task();
}

// Delayed calls outlive a deactivation, so each activation would otherwise add a chain: a Task
// replaces the repetition that is waiting.
void Race_UpDown::Task() {
  if (Race) {
    if (vol > 0 && vol <= kRaceTop) vol += kStep;
  } else if (Break) {
    if (vol > kBreakFloor) vol -= kStep;
  }
  if (AudioSource* a = source("Race_UpDown.Task")) a->volume = vol;
  cancelInvoke(&Race_UpDown::Task);
  invoke(&Race_UpDown::Task, kTaskSeconds);
}

void Race_UpDown::Speed_inc() {
  int music = engine().prefs().getInt(keys::kMusic);
  if (music == 0) {
    if (AudioSource* a = source("Race_UpDown.Speed_inc")) a->setEnabled(true);
    Race = true;
    Break = false;
  } else if (music == 1) {
    if (AudioSource* a = source("Race_UpDown.Speed_inc")) a->setEnabled(false);
  }
}

void Race_UpDown::Speed_dec() {
  Race = false;
  Break = true;
}

void Race_UpDown::NoSs() {
  Race = false;
  Break = true;
}

AudioSource* Race_UpDown::source(const char* operation) const {
  AudioSource* a = gameObject().getComponent<AudioSource>();
  if (!a) Log::debug(std::string("missing reference: ") + operation + " (audio source)");
  return a;
}

void Race_UpDown::bind(TypeBuilder<Race_UpDown>& t) {
  t.field("Race", &Race_UpDown::Race);
  t.field("Break", &Race_UpDown::Break);
  t.field("vol", &Race_UpDown::vol);
  t.op("Speed_inc", &Race_UpDown::Speed_inc);
  t.op("Speed_dec", &Race_UpDown::Speed_dec);
  t.op("NoSs", &Race_UpDown::NoSs);
  t.op("Task", &Race_UpDown::Task);
}

}  // namespace hh
