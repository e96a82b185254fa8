/*
 * Supplies the shared LevelPanel with the bear mode's keys and leaves all four rule switches off.
 */
#include "flow/BearLevelPanel.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& BearLevelPanel::rules() const {
  static const LevelPanelRules kRules{kBear, false, false, false, false};
  return kRules;
}

void BearLevelPanel::bind(TypeBuilder<BearLevelPanel>&) {}

}  // namespace hh
