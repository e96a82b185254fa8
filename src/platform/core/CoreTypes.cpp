/*
 * Registers Component before Behaviour, because the second entry names the first as its base.
 */
#include "core/CoreTypes.h"

#include "core/Behaviour.h"
#include "core/Component.h"
#include "core/TypeBuilder.h"

namespace hh {

void registerCoreTypes(TypeRegistry& r) {
  r.add<Component>("Component");
  r.add<Behaviour>("Behaviour", "Component");
}

}  // namespace hh
