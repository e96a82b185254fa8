/*
 * Supplies the shared LevelPanel with the dog mode's keys, with the second rule switch alone on.
 */
#include "flow/DogLevelPanel.h"

#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& DogLevelPanel::rules() const {
  static const LevelPanelRules kRules{kDog, false, true, false, false};
  return kRules;
}

void DogLevelPanel::bind(TypeBuilder<DogLevelPanel>&) {}

}  // namespace hh
