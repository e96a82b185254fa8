#pragma once
// The camel mode's level panel: level 1 opens on creation and the locking pass runs on the
// first frame, so a change of the unlock count shows after the next load of the scene.

#include "flow/LevelPanel.h"

namespace hh {

class CamelLevelPanel : public LevelPanel {
 public:
  static void bind(TypeBuilder<CamelLevelPanel>& t);

 protected:
  const LevelPanelRules& rules() const override;
};

}  // namespace hh
