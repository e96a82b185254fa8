#pragma once
// The result of a won level: 1 to 3 stars and the time it took, saved as the level's best and
// shown on the success panel.
//
// Stars: 1 for the win; 2 with at least a quarter of the level's clock left; 3 with at least
// half of it left and no rescue needed (`rescue`). A level without a clock earns 3 without a
// rescue, else 2. The time taken is the clock's start minus what it shows at the win (a level
// without a clock: the seconds played). Both are taken the moment the win is earned, not when
// its panel shows 5 s later.
//
// Saved next to the game's progress keys, under keys of their own: "<level key><n>Stars" (the
// best stars, 0 for a level never won) and "<level key><n>Best" (the best time in seconds, 0
// for none), e.g. "HLevel3Stars", "HLevel3Best". A later, worse result never lowers either.
// The level is the one the mode's level key holds as the level starts. A level won in a relaxed
// game (RelaxedClock) keeps its results apart, under "<level key><n>RelaxedStars" and
// "<level key><n>RelaxedBest", and the panel says so: relaxed stars never count as the others.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Preferences;
class Text;
class TimeCounter;
class RescueCount;
struct ModeKeys;

class LevelStars : public Behaviour {
 public:
  Ref<TimeCounter> timer;
  Ref<RescueCount> rescue;
  std::vector<ObjectRef> starShapes;  // shown one per star earned
  Ref<Text> summary;                  // "3 stars  Time 1:05  Best 0:58"

  void start() override;
  void update() override;

  // Stars for `left` of `clockSeconds` (0: no clock) with or without a rescue.
  static int starsFor(int left, int clockSeconds, bool rescued);
  static std::string starsKey(const ModeKeys& mode, int level, bool relaxed = false);
  static std::string bestKey(const ModeKeys& mode, int level, bool relaxed = false);
  // Best stars saved for a level, and the sum of the stars of a game as set (not relaxed) over
  // every level of every mode.
  static int savedStars(Preferences& prefs, const ModeKeys& mode, int level, bool relaxed = false);
  static int totalStars(Engine& engine);

  int earned() const { return earned_; }
  int taken() const { return taken_; }

  static void bind(TypeBuilder<LevelStars>& t);

 private:
  void record();

  const ModeKeys* mode_ = nullptr;
  int level_ = 0;
  int clockStart_ = 0;
  float played_ = 0;
  bool recorded_ = false;
  int earned_ = 0, taken_ = 0;
};

}  // namespace hh
