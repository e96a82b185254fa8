/*
 * Shows a hint about reversing the truck once per player, in the first level that has an active
 * zone with one of the given tags. start hides the hint and schedules Check, which decides whether
 * to show it and records that in the preferences. While it shows, update watches the truck and the
 * guide's current bay, and Hide ends it on a timeout or as soon as the hint is no longer needed.
 */
#include "missions/FirstTimeHint.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "kits/TruckController.h"
#include "missions/GuideLine.h"
#include "missions/MissionSteps.h"
#include "missions/TruckZone.h"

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
  // Leaving before the key is written keeps the hint available for a later level that does have a
  // zone.
  if (!zone) return;
  prefs.setInt(seenKey, 1);
  hint.with("FirstTimeHint.hint", [](GameObject& h) { h.setActive(true); });
  showing_ = true;
  shownAt_ = Vec3{};
  // A negative distance marks that no truck has been measured yet; real distances are never below
  // 0.
  closest_ = -1;
  invoke(&FirstTimeHint::Hide, seconds);
}

void FirstTimeHint::update() {
  if (!showing_) return;
  const GuideLine* line = guide.get();
  TruckController* truck = line ? mission::truckInPlay(line->trucks) : nullptr;
  const TruckZone* bay = line ? line->target() : nullptr;
  // Until a truck is in play this repeats every frame, and only the timeout can end the hint.
  if (closest_ < 0) {
    // The first frame it shows: where the truck is and the bay the guide leads it to.
    if (!truck) return;
    shownAt_ = truck->transform().position();
    bay_ = bay;
  }
  // The truck put away or the bay done: nothing left to reverse into.
  if (!truck || bay != bay_.get()) {
    Hide();
    return;
  }
  Vec3 at = truck->transform().position();
  // With no bay to measure from, the distance is taken from where the truck stood when first seen.
  Vec3 from = bay ? bay->transform().position() : shownAt_;
  // Height is left out, so slopes do not count as driving away.
  float metres = std::hypot(at.x - from.x, at.z - from.z);
  closest_ = closest_ < 0 ? metres : std::min(closest_, metres);
  // Ends when the truck backs up faster than reversing, or has moved off again from its nearest
  // point. With awayMetres at 5 and a closest approach of 12, it hides beyond 17.
  if (truck->speed() < -reversing || metres > closest_ + awayMetres) Hide();
}

void FirstTimeHint::Hide() {
  showing_ = false;
  // Drops the pending timeout when the hint ends early.
  cancelInvoke(&FirstTimeHint::Hide);
  hint.with("FirstTimeHint.hint", [](GameObject& h) { h.setActive(false); });
}

void FirstTimeHint::bind(TypeBuilder<FirstTimeHint>& t) {
  t.field("hint", &FirstTimeHint::hint);
  t.field("guide", &FirstTimeHint::guide);
  t.field("seenKey", &FirstTimeHint::seenKey);
  t.field("zoneTags", &FirstTimeHint::zoneTags);
  t.field("delay", &FirstTimeHint::delay);
  t.field("seconds", &FirstTimeHint::seconds);
  t.field("awayMetres", &FirstTimeHint::awayMetres);
  t.field("reversing", &FirstTimeHint::reversing);
  t.op("Check", &FirstTimeHint::Check);
  t.op("Hide", &FirstTimeHint::Hide);
}

}  // namespace hh
