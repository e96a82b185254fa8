/*
 * Supplies the fixed rule set of the dog mode's level panel and binds no data fields of its own.
 */
#include "flow/levelselectiondog.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& levelselectiondog::rules() const {
  static const LevelPanelRules kRules{kDog, false, true, false, false};
  return kRules;
}

void levelselectiondog::bind(TypeBuilder<levelselectiondog>&) {}

}  // namespace hh
