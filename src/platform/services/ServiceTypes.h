#pragma once
// The services layer's registered types: the service stand-ins' own behaviours.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerServiceTypes(TypeRegistry& registry);

}  // namespace hh
