#pragma once
// The ui layer's registered types: widgets.

namespace hh {

class TypeRegistry;

// Registers them; the layers below must be registered first (bases before derived types).
void registerUiTypes(TypeRegistry& registry);

}  // namespace hh
