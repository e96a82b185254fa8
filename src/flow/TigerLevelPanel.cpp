/*
 * Supplies the panel's rules from one static object, built on the first call, so the returned
 * reference stays valid.
 */
#include "flow/TigerLevelPanel.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& TigerLevelPanel::rules() const {
  static const LevelPanelRules kRules{kTiger, false, true, false, false};
  return kRules;
}

void TigerLevelPanel::bind(TypeBuilder<TigerLevelPanel>&) {}

}  // namespace hh
