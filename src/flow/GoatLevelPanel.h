#pragma once
// The goat and sheep mode's level panel: level 1 opens on creation and the locking pass runs on the
// first frame, so a change of the unlock count shows after the next load of the scene.
// Its level presses log "in" first.

#include "flow/LevelPanel.h"

namespace hh {

class GoatLevelPanel : public LevelPanel {
 public:
  static void bind(TypeBuilder<GoatLevelPanel>& t);

 protected:
  const LevelPanelRules& rules() const override;
};

}  // namespace hh
