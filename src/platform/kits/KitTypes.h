#pragma once
// The kits layer's registered types: the vehicle, camera, path, joystick and tween kits.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerKitTypes(TypeRegistry& registry);

}  // namespace hh
