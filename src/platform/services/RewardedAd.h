#pragma once
// A rewarded ad from the ad network (see FullScreenAd for its events and threads). While it is
// on screen a countdown runs down to the reward; the reward callback runs, on the callback
// thread, once the player has earned it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/FullScreenAd.h"

namespace hh {

class RewardedAd : public FullScreenAd {
 public:
  // Exactly one of ad and error is set, except on a broken answer where neither is.
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

  // As InterstitialAd::load.
  static void load(const std::string& adUnit, const AdRequest& request, LoadCallback done);

  // Puts the ad on screen. `reward` runs on the callback thread when the reward is earned; the
  // game hands it to the main thread itself.
  void show(std::function<void(const AdReward&)> reward) { showWith(std::move(reward)); }

  using FullScreenAd::FullScreenAd;
};

}  // namespace hh
