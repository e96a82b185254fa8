#pragma once
// The bear mode's level panel: level 1 opens on creation and the locking pass runs on the
// first frame, so a change of the unlock count shows after the next load of the scene.
// Its OnPlay writes no "levels" line.

#include "flow/LevelPanel.h"

namespace hh {

class BearLevelPanel : public LevelPanel {
 public:
  static void bind(TypeBuilder<BearLevelPanel>& t);

 protected:
  const LevelPanelRules& rules() const override;
};

}  // namespace hh
