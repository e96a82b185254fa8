/*
 * Supplies the sheep mode's rules to the shared level panel, which does all the work.
 */
#include "flow/GoatLevelPanel.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& GoatLevelPanel::rules() const {
  static const LevelPanelRules kRules{kSheep, false, true, true, false};
  return kRules;
}

void GoatLevelPanel::bind(TypeBuilder<GoatLevelPanel>&) {}

}  // namespace hh
