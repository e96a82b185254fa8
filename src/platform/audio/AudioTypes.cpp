/*
 * Adds the sound source and the listener to the given registry under their data names.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/TypeBuilder.h"

namespace hh {

void registerAudioTypes(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource", "Behaviour");
  r.add<AudioListener>("AudioListener", "Component");
}

}  // namespace hh
