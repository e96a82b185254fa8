#pragma once
// The core layer's registered types: the object model's bases.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerCoreTypes(TypeRegistry& registry);

}  // namespace hh
