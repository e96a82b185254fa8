/*
 * Supplies the shared LevelPanel with the camel mode's keys and a rule set whose second switch
 * alone is on.
 */
#include "flow/CamelLevelPanel.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& CamelLevelPanel::rules() const {
  static const LevelPanelRules kRules{kCamel, false, true, false, false};
  return kRules;
}

void CamelLevelPanel::bind(TypeBuilder<CamelLevelPanel>&) {}

}  // namespace hh
