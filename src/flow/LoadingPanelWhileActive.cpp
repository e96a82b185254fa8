/*
 * Ties another object's visibility to this one's: the two handlers must stay a pair, or the panel
 * would remain showing after this object goes.
 */
#include "flow/LoadingPanelWhileActive.h"

#include "core/TypeBuilder.h"

namespace hh {

void LoadingPanelWhileActive::onEnable() {
  setActive(*this, &LoadingPanelWhileActive::loadingPanal, true);
}

void LoadingPanelWhileActive::onDisable() {
  setActive(*this, &LoadingPanelWhileActive::loadingPanal, false);
}

void LoadingPanelWhileActive::bind(TypeBuilder<LoadingPanelWhileActive>& t) {
  t.field("loadingPanal", &LoadingPanelWhileActive::loadingPanal);
}

}  // namespace hh
