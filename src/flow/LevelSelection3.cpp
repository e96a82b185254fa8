/*
 * The camel mode's level panel: beyond its mode row, its rules equal the defaults of
 * LevelPanelRules.
 */
#include "flow/LevelSelection3.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& LevelSelection3::rules() const {
  static const LevelPanelRules kRules{kCamel, false, true, false, false};
  return kRules;
}

void LevelSelection3::bind(TypeBuilder<LevelSelection3>&) {}

}  // namespace hh
