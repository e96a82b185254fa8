#pragma once
// The physics layer's registered types: bodies and colliders.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace hh
