/*
 * Gives the shared level panel the horse mode's rules and publishes the panel through a static
 * reference.
 */
#include "flow/HorseLevelPanel.h"

#include "core/TypeBuilder.h"
#include "flow/ExternalPage.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& HorseLevelPanel::rules() const {
  static const LevelPanelRules kRules{kHorse, true, true, false, true};
  return kRules;
}

Ref<HorseLevelPanel> HorseLevelPanel::instance_;

HorseLevelPanel* HorseLevelPanel::levelSelection() {
  return instance_.get();
}

void HorseLevelPanel::awake() {
  instance_ = this;
  LevelPanel::awake();
}

// Repeats the set-up on each activation, so an unlock count changed meanwhile shows when the panel
// reopens.
void HorseLevelPanel::onEnable() {
  setUp();
}

void HorseLevelPanel::OnMoreApps() {
  ExternalPage::open("developer2");
}

void HorseLevelPanel::bind(TypeBuilder<HorseLevelPanel>& t) {
  t.op("chk", &HorseLevelPanel::chk);
  t.op("OnMoreApps", &HorseLevelPanel::OnMoreApps);
}

}  // namespace hh
