/*
 * The horse mode's level panel, the one of the family that repeats its whole set-up on creation,
 * activation and first frame, and labels its load in "P0". It also keeps a static reference to the
 * latest panel created, which levelSelection() returns.
 */
#include "flow/LevelSelection.h"

#include "core/TypeBuilder.h"
#include "flow/ExternalPage.h"
#include "flow/ProgressKeys.h"

namespace hh {

const LevelPanelRules& LevelSelection::rules() const {
  static const LevelPanelRules kRules{kHorse, true, true, false, true};
  return kRules;
}

Ref<LevelSelection> LevelSelection::instance_;

LevelSelection* LevelSelection::levelSelection() {
  return instance_.get();
}

void LevelSelection::awake() {
  instance_ = this;
  LevelPanel::awake();
}

void LevelSelection::onEnable() {
  setUp();
}

void LevelSelection::OnMoreApps() {
  ExternalPage::open("developer2");
}

void LevelSelection::bind(TypeBuilder<LevelSelection>& t) {
  t.op("chk", &LevelSelection::chk);
  t.op("OnMoreApps", &LevelSelection::OnMoreApps);
}

}  // namespace hh
