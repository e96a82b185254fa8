#include "world/EngineSoundVolume.h"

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

void EngineSoundVolume::onEnable() {
  Task();
}

// Delayed calls outlive a deactivation, so each activation would otherwise add a chain: a Task
// replaces the repetition that is waiting.
void EngineSoundVolume::Task() {
  if (Race) {
    if (vol > 0 && vol <= kRaceTop) vol += kStep;
  } else if (Break) {
    if (vol > kBreakFloor) vol -= kStep;
  }
  if (AudioSource* a = source("Race_UpDown.Task")) a->volume = vol;
  cancelInvoke(&EngineSoundVolume::Task);
  invoke(&EngineSoundVolume::Task, kTaskSeconds);
}

void EngineSoundVolume::Speed_inc() {
  int music = engine().prefs().getInt(keys::kMusic);
  if (music == 0) {
    if (AudioSource* a = source("Race_UpDown.Speed_inc")) a->setEnabled(true);
    Race = true;
    Break = false;
  } else if (music == 1) {
    if (AudioSource* a = source("Race_UpDown.Speed_inc")) a->setEnabled(false);
  }
}

void EngineSoundVolume::Speed_dec() {
  Race = false;
  Break = true;
}

void EngineSoundVolume::NoSs() {
  Race = false;
  Break = true;
}

AudioSource* EngineSoundVolume::source(const char* operation) const {
  AudioSource* a = gameObject().getComponent<AudioSource>();
  if (!a) Log::debug(std::string("missing reference: ") + operation + " (audio source)");
  return a;
}

void EngineSoundVolume::bind(TypeBuilder<EngineSoundVolume>& t) {
  t.field("Race", &EngineSoundVolume::Race);
  t.field("Break", &EngineSoundVolume::Break);
  t.field("vol", &EngineSoundVolume::vol);
  t.op("Speed_inc", &EngineSoundVolume::Speed_inc);
  t.op("Speed_dec", &EngineSoundVolume::Speed_dec);
  t.op("NoSs", &EngineSoundVolume::NoSs);
  t.op("Task", &EngineSoundVolume::Task);
}

}  // namespace hh
