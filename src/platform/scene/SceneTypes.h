#pragma once
// The scene layer's registered types: what scene objects show and animate.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerSceneTypes(TypeRegistry& registry);

}  // namespace hh
