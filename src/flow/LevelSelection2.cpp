/*
 * The sheep mode's level panel, which adds the "in" debug line when a level is selected.
 */
#include "flow/LevelSelection2.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& LevelSelection2::rules() const {
  static const LevelPanelRules kRules{kSheep, false, true, true, false};
  return kRules;
}

void LevelSelection2::bind(TypeBuilder<LevelSelection2>&) {}

}  // namespace hh
