#pragma once
// The "$" balance the player sees, made of the three coin counters. Each coin flow keeps its own
// counter: "Total_Coins" (coins picked up in levels), "TotalCoins" (the idle reward) and
// "total_coin" (the screens' own rewards: the rewarded video of the waiting panel and the
// doubling reward). The balance is their sum, so every coin the game says it granted is in it,
// less what the garage has taken ("GarageSpent", kept apart so that none of the three counters
// ever goes down). Sums that would pass the largest stored value stay at it.

#include "core/Preferences.h"

namespace hh {

struct CoinBalance {
  static constexpr const char* kPickedUpKey = "Total_Coins";
  static constexpr const char* kIdleRewardKey = "TotalCoins";
  static constexpr const char* kScreenRewardKey = "total_coin";
  static constexpr const char* kSpentKey = "GarageSpent";
  // Coins a rewarded video of the waiting panel grants.
  static constexpr int kVideoReward = 100;

  // "Total_Coins" + "TotalCoins" + "total_coin" - "GarageSpent", never below 0.
  static int shown(const Preferences& prefs);
  // Adds `amount` to "total_coin", so the balance rises by `amount`; returns the new balance.
  static int grant(Preferences& prefs, int amount);
  // Doubles the balance by adding it to "total_coin" (0 stays 0); returns the new balance.
  static int doubleUp(Preferences& prefs);
};

}  // namespace hh
