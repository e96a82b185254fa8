/*
 * Computes the balance from the stored counters and adds rewards to one of them.
 */
#include "rewards/CoinBalance.h"

#include "rewards/CoinCount.h"

namespace hh {

int CoinBalance::shown(const Preferences& prefs) {
  int sum = CoinCount::plus(prefs.getInt(kPickedUpKey), prefs.getInt(kIdleRewardKey));
  sum = CoinCount::plus(sum, prefs.getInt(kScreenRewardKey));
  int spent = prefs.getInt(kSpentKey);
  // With a sum of 120, 50 spent shows 70 and 150 spent shows 0; a negative spent count is ignored.
  return spent <= 0 ? sum : spent >= sum ? 0 : sum - spent;
}

int CoinBalance::grant(Preferences& prefs, int amount) {
  prefs.setInt(kScreenRewardKey, CoinCount::plus(prefs.getInt(kScreenRewardKey), amount));
  return shown(prefs);
}

int CoinBalance::doubleUp(Preferences& prefs) {
  // A balance of 70 grants 70 more and shows 140.
  return grant(prefs, shown(prefs));
}

}  // namespace hh
