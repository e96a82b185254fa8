/*
 * Ties a panel to this behaviour without counting users: where two share a panel, the first to go
 * hides it.
 */
#include "flow/SetLoadingOn.h"

#include "core/TypeBuilder.h"

namespace hh {

void SetLoadingOn::onEnable() {
  setActive(*this, &SetLoadingOn::loadingPanal, true);
}

void SetLoadingOn::onDisable() {
  setActive(*this, &SetLoadingOn::loadingPanal, false);
}

void SetLoadingOn::bind(TypeBuilder<SetLoadingOn>& t) {
  t.field("loadingPanal", &SetLoadingOn::loadingPanal);
}

}  // namespace hh
