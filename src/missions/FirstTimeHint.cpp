#include "missions/FirstTimeHint.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void FirstTimeHint::start() {
  hint.with("FirstTimeHint.hint", [](GameObject& h) { h.setActive(false); });
  invoke(&FirstTimeHint::Check, delay);
}

void FirstTimeHint::Check() {
  Preferences& prefs = engine().prefs();
  if (prefs.getInt(seenKey) == 1) return;
  bool zone = false;
  for (const std::string& tag : zoneTags) {
    for (GameObject* o : engine().findAllWithTag(tag))
      zone = zone || o->activeInHierarchy();
  }
  if (!zone) return;
  prefs.setInt(seenKey, 1);
  hint.with("FirstTimeHint.hint", [](GameObject& h) { h.setActive(true); });
  invoke(&FirstTimeHint::Hide, seconds);
}

void FirstTimeHint::Hide() {
  hint.with("FirstTimeHint.hint", [](GameObject& h) { h.setActive(false); });
}

void FirstTimeHint::bind(TypeBuilder<FirstTimeHint>& t) {
  t.field("hint", &FirstTimeHint::hint);
  t.field("seenKey", &FirstTimeHint::seenKey);
  t.field("zoneTags", &FirstTimeHint::zoneTags);
  t.field("delay", &FirstTimeHint::delay);
  t.field("seconds", &FirstTimeHint::seconds);
  t.op("Check", &FirstTimeHint::Check);
  t.op("Hide", &FirstTimeHint::Hide);
}

}  // namespace hh
