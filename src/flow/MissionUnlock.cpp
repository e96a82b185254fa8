/*
 * Polls five modes' unlock flags, so a flag set while the screen is open takes effect without a
 * notification. Each pass hides the locks of open modes and passes their button numbers to
 * ModeSelection. The horse mode has no entry here.
 */
#include "flow/MissionUnlock.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ModeSelection.h"
#include "flow/ProgressKeys.h"

namespace hh {

void MissionUnlock::start() {
  Chk_Update();
}

void MissionUnlock::Chk_Update() {
  struct Lock {
    int mode;
    ObjectRef* lock;
    int button;
  };
  // The numbers must match ModeSelection's buttons, and the order decides the final highlight:
  // with camel and dog open, 2 is highlighted first, then 5 replaces it.
  const Lock locks[] = {{kCamel, &camellock, 2},
                        {kTiger, &tigerlock, 3},
                        {kSheep, &sheeplock, 4},
                        {kDog, &doglock, 5},
                        {kBear, &beerlock, 6}};
  Preferences& prefs = engine().prefs();
  for (const Lock& l : locks) {
    if (prefs.getInt(kModes[l.mode].unlockFlag) != 1) continue;
    l.lock->with("MissionUnlock: hide a lock", [](GameObject& o) { o.setActive(false); });
    // The lock is hidden even when there is no mode screen to highlight.
    if (ModeSelection* screen = ModeSelection::modeSelection()) {
      screen->highlight(l.button);
    } else {
      Log::debug("MissionUnlock: no mode screen to highlight");
    }
  }
  invoke(&MissionUnlock::Chk_Update, 0.0001);
}

void MissionUnlock::bind(TypeBuilder<MissionUnlock>& t) {
  t.field("camellock", &MissionUnlock::camellock);
  t.field("tigerlock", &MissionUnlock::tigerlock);
  t.field("sheeplock", &MissionUnlock::sheeplock);
  t.field("doglock", &MissionUnlock::doglock);
  t.field("beerlock", &MissionUnlock::beerlock);
  t.op("Chk_Update", &MissionUnlock::Chk_Update);
}

}  // namespace hh
