#include "flow/SetLoadingOn.h"

#include "core/TypeBuilder.h"

namespace hh {

void SetLoadingOn::onEnable() {
  setActive(loadingPanal, true, "SetLoadingOn: loadingPanal");
}

void SetLoadingOn::onDisable() {
  setActive(loadingPanal, false, "SetLoadingOn: loadingPanal");
}

void SetLoadingOn::bind(TypeBuilder<SetLoadingOn>& t) {
  t.field("loadingPanal", &SetLoadingOn::loadingPanal);
}

}  // namespace hh
