#pragma once
// The truck's engine sound. `Task` runs on activation and then every 0.1 s: while `Race` is set
// the volume `vol` rises by 0.01 (only from above 0, up to 0.61); while braking (`Break`, not
// `Race`) it falls by 0.01 down to about 0.30; the audio source on the same object takes `vol`.
// The driving controls call `Speed_inc` (with "Music" 0: sound on and speeding up; with "Music"
// 1: sound off; any other value changes nothing), `Speed_dec` and `NoSs` (braking).
// A reactivation restarts the `Task` repetition rather than adding a second one.

#include "core/Behaviour.h"

namespace hh {

class AudioSource;

class EngineSoundVolume : public Behaviour {
 public:
  bool Race = false;   // speeding up
  bool Break = false;  // braking
  float vol = 0.3f;    // current volume of the engine sound

  void onEnable() override;

  void Speed_inc();
  void Speed_dec();
  void NoSs();
  void Task();

  static void bind(TypeBuilder<EngineSoundVolume>& t);

 private:
  AudioSource* source(const char* operation) const;
};

}  // namespace hh
