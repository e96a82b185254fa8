/*
 * Binds nothing: a listener has no fields or operations of its own.
 */
#include "audio/AudioListener.h"

#include "core/TypeBuilder.h"

namespace hh {

void AudioListener::bind(TypeBuilder<AudioListener>&) {}

}  // namespace hh
