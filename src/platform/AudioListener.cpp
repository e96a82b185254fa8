/*
 * Registers nothing: the listener has no fields or operations to bind.
 */
#include "platform/AudioListener.h"

#include "platform/TypeBuilder.h"

namespace hh {

void AudioListener::bind(TypeBuilder<AudioListener>&) {}

}  // namespace hh
