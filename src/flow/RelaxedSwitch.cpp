/*
 * Steps the relaxed mode in the preferences and prints it on the Text of its own object, rereading
 * the store each time instead of keeping a copy.
 */
#include "flow/RelaxedSwitch.h"

#include <string>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/RelaxedClock.h"
#include "ui/Text.h"

namespace hh {

const char* RelaxedSwitch::nameOf(int mode) {
  switch (mode) {
    case RelaxedClock::kMoreTime:
      return "More time";
    case RelaxedClock::kNoClock:
      return "No clock";
    default:
      return "Off";
  }
}

void RelaxedSwitch::onEnable() {
  show();
}

void RelaxedSwitch::Next() {
  Preferences& prefs = engine().prefs();
  // mode() reads unknown values as 0, so a stored 7 steps to 1, and 2 wraps to 0.
  prefs.setInt(RelaxedClock::kKey, (RelaxedClock::mode(prefs) + 1) % 3);
  show();
}

void RelaxedSwitch::show() {
  if (Text* t = gameObject().getComponent<Text>()) {
    t->text = std::string("Relaxed: ") + nameOf(RelaxedClock::mode(engine().prefs()));
  }
}

void RelaxedSwitch::bind(TypeBuilder<RelaxedSwitch>& t) {
  t.op("Next", &RelaxedSwitch::Next);
}

}  // namespace hh
