// Physics components and the platform kits register here (filled in with the physics layer).

#include "platform/TypeRegistry.h"

namespace hh {

void registerPhysicsTypes(TypeRegistry&) {}

}  // namespace hh
