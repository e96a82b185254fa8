#include "flow/StoredProgressCheck.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/Preferences.h"
#include "flow/PlayerSettings.h"
#include "flow/ProgressKeys.h"
#include "rewards/CoinBalance.h"

namespace hh {
namespace {

// Writes `key` clamped to lo..hi when it is stored as a number outside that range.
void mend(Preferences& prefs, const char* key, int lo, int hi) {
  if (!prefs.hasKey(key) || !prefs.getString(key).empty()) return;
  const int stored = prefs.getInt(key);
  const int sound = std::clamp(stored, lo, hi);
  if (sound == stored) return;
  Log::error("saves: \"" + std::string(key) + "\" = " + std::to_string(stored) +
             " is out of range; it is read as " + std::to_string(sound));
  prefs.setInt(key, sound);
}

}  // namespace

void mendStoredProgress(Preferences& prefs, const std::array<int, kModes.size()>& levelCounts) {
  constexpr int kMost = 0x7fffffff;
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    mend(prefs, kModes[m].unlockKey, 1, kMost);
    // A mode whose level list the data lacks keeps its stored level.
    mend(prefs, kModes[m].levelKey, 1, levelCounts[m] > 0 ? levelCounts[m] : kMost);
  }
  for (const char* coins : {CoinBalance::kPickedUpKey, CoinBalance::kIdleRewardKey,
                            CoinBalance::kScreenRewardKey, keys::kPrice}) {
    mend(prefs, coins, 0, kMost);
  }
  // 0 is the default size; PlayerSettings reads any size no window has as that.
  mend(prefs, PlayerSettings::kWidthKey, 0, PlayerSettings::kMaxWidth);
  mend(prefs, PlayerSettings::kHeightKey, 0, PlayerSettings::kMaxHeight);
}

}  // namespace hh
