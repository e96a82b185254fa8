#pragma once
// A sound trigger: when a collider tagged "player" enters, the audio source on this object (kept
// in `As`) is enabled. An object without one does nothing.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AudioSource;

class SoundTrigger : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override;

  static void bind(TypeBuilder<SoundTrigger>& t);

 private:
  Ref<AudioSource> As;
};

}  // namespace hh
