/*
 * The tiger mode's level panel, differing from the camel one in nothing but its mode row.
 */
#include "flow/LevelSelection4.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& LevelSelection4::rules() const {
  static const LevelPanelRules kRules{kTiger, false, true, false, false};
  return kRules;
}

void LevelSelection4::bind(TypeBuilder<LevelSelection4>&) {}

}  // namespace hh
