/*
 * Registers AdShowcase under that name, with Behaviour named as its base.
 */
#include "services/ServiceTypes.h"

#include "core/TypeBuilder.h"
#include "services/AdShowcase.h"

namespace hh {

void registerServiceTypes(TypeRegistry& r) {
  r.add<AdShowcase>("AdShowcase", "Behaviour");
}

}  // namespace hh
