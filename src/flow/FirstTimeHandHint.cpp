/*
 * Shows the hand until handremove() stores the flag that onEnable() reads. After that, onEnable()
 * leaves the hand as it finds it.
 */
#include "flow/FirstTimeHandHint.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

void FirstTimeHandHint::onEnable() {
  if (engine().prefs().getInt(keys::kFirstTime) != 0) return;
  setActive(*this, &FirstTimeHandHint::hand, true);
}

void FirstTimeHandHint::handremove() {
  engine().prefs().setInt(keys::kFirstTime, 1);
}

void FirstTimeHandHint::bind(TypeBuilder<FirstTimeHandHint>& t) {
  t.field("hand", &FirstTimeHandHint::hand);
  t.op("handremove", &FirstTimeHandHint::handremove);
}

}  // namespace hh
