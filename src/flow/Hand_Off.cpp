/*
 * Shows the hand while the first-time key is still 0.
 */
#include "flow/Hand_Off.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"

namespace hh {

void Hand_Off::onEnable() {
  if (engine().prefs().getInt(keys::kFirstTime) != 0) return;
  setActive(*this, &Hand_Off::hand, true);
}

// Only records the flag; a later activation then leaves the hand alone.
void Hand_Off::handremove() {
  engine().prefs().setInt(keys::kFirstTime, 1);
}

void Hand_Off::bind(TypeBuilder<Hand_Off>& t) {
  t.field("hand", &Hand_Off::hand);
  t.op("handremove", &Hand_Off::handremove);
}

}  // namespace hh
