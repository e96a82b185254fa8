/*
 * The bear mode's level panel: it supplies its rules to LevelPanel and leaves out the "levels"
 * debug line.
 */
#include "flow/LevelSelection1.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& LevelSelection1::rules() const {
  static const LevelPanelRules kRules{kBear, false, false, false, false};
  return kRules;
}

void LevelSelection1::bind(TypeBuilder<LevelSelection1>&) {}

}  // namespace hh
