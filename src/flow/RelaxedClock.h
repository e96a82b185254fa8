#pragma once
// The relaxed setting ("Relaxed" in the preferences store, chosen on the settings screen):
// 0 plays every level's clock as the level sets it; 1 gives it half as much time again (a 2:40
// level runs 4:00); 2 plays without a clock (its label reads "No clock", it never runs out).
// Applied as the clock runs, and again whenever it is set afresh. Stars won in a relaxed game are
// kept apart from the others (LevelStars).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Preferences;
class Text;
class TimeCounter;

class RelaxedClock : public Behaviour {
 public:
  static constexpr const char* kKey = "Relaxed";
  enum Mode { kOff = 0, kMoreTime = 1, kNoClock = 2 };
  // The stored choice, 0 for anything unknown.
  static int mode(const Preferences& prefs);

  Ref<TimeCounter> timer;
  Ref<Text> label;

  void start() override;
  void update() override;
  void lateUpdate() override;

  static void bind(TypeBuilder<RelaxedClock>& t);

 private:
  int mode_ = kOff;
  int lastSeen_ = 0;  // the clock's total as last seen running
};

}  // namespace hh
