#include "flow/SetLoadingOn.h"

#include "platform/TypeBuilder.h"

namespace hh {

void SetLoadingOn::onEnable() {
  loadingPanal.with("SetLoadingOn: loadingPanal", [](GameObject& o) { o.setActive(true); });
}

void SetLoadingOn::onDisable() {
  loadingPanal.with("SetLoadingOn: loadingPanal", [](GameObject& o) { o.setActive(false); });
}

void SetLoadingOn::bind(TypeBuilder<SetLoadingOn>& t) {
  t.field("loadingPanal", &SetLoadingOn::loadingPanal);
}

}  // namespace hh
