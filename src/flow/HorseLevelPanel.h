#pragma once
// The horse mode's level panel (six levels): the whole set-up runs on creation, on every
// activation and on the first frame; its loading label is in the "P0" form.

#include "flow/LevelPanel.h"

namespace hh {

class HorseLevelPanel : public LevelPanel {
 public:
  // The panel's instance, set on creation; nullptr when there is none.
  static HorseLevelPanel* levelSelection();

  void awake() override;
  void onEnable() override;
  void chk() { setUp(); }
  // Opens the developer's second store page.
  void OnMoreApps();

  static void bind(TypeBuilder<HorseLevelPanel>& t);

 protected:
  const LevelPanelRules& rules() const override;

 private:
  static Ref<HorseLevelPanel> instance_;
};

}  // namespace hh
