/*
 * Enabling switches the target on; nothing here switches it off again on disable.
 */
#include "flow/ShowOnActivation.h"

#include "core/TypeBuilder.h"

namespace hh {

void ShowOnActivation::onEnable() {
  setActive(*this, &ShowOnActivation::EveryThing, true);
}

void ShowOnActivation::bind(TypeBuilder<ShowOnActivation>& t) {
  t.field("EveryThing", &ShowOnActivation::EveryThing);
}

}  // namespace hh
