#pragma once
// An interstitial ad from the ad network (see FullScreenAd for its events and threads).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/FullScreenAd.h"

namespace hh {

class InterstitialAd : public FullScreenAd {
 public:
  // Exactly one of ad and error is set, except on a broken answer where neither is.
  using LoadCallback =
      std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  // Asks the current ad network for an ad of `adUnit`; `done` runs on the network's callback
  // thread once it answers (never, if it is set to "never"). Call from any thread.
  static void load(const std::string& adUnit, const AdRequest& request, LoadCallback done);

  // Puts the ad on screen; opened (or failed to open) follows on the callback thread.
  void show() { showWith(nullptr); }

  using FullScreenAd::FullScreenAd;
};

}  // namespace hh
