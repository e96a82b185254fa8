#include "flow/LevelSelection3.h"

#include "flow/ProgressKeys.h"
#include "platform/TypeBuilder.h"

namespace hh {

const LevelPanelRules& LevelSelection3::rules() const {
  static const LevelPanelRules kRules{kCamel, 5, false, true, false, false};
  return kRules;
}

void LevelSelection3::bind(TypeBuilder<LevelSelection3>&) {}

}  // namespace hh
