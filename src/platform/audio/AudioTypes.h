#pragma once
// The audio layer's registered types: sound sources and the listener.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerAudioTypes(TypeRegistry& registry);

}  // namespace hh
