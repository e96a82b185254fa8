#pragma once
// What the interstitial, rewarded and app-open ads share: the display events and the can-show
// state. Ads are made by the ad network when a load fills; the game holds them by shared_ptr.
//
// Every event arrives on the ad network's callback thread, never on the main thread: hand what
// must run on the main thread to AdNetwork::runOnMainThread. Set the handlers before show().
// Once an ad is destroyed it delivers nothing more.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "services/AdTypes.h"

namespace hh {

class FullScreenAd {
 public:
  FullScreenAd(AdFormat format, std::string adUnit, std::string responseInfo);
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat format() const { return format_; }
  const std::string& adUnit() const { return adUnit_; }
  // The network's description of the answer that brought this ad, for the log.
  const std::string& responseInfo() const { return responseInfo_; }

  // True until the ad has been shown once or destroyed; an ad is shown at most once.
  bool canShowAd() const { return !shown_ && !destroyed_; }
  // Releases the ad: it leaves the screen if it is there and delivers no further events.
  void destroy();
  bool destroyed() const { return destroyed_; }

  std::function<void(const AdValue&)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;  // full-screen content opened
  std::function<void()> onClosed;  // full-screen content closed
  std::function<void(const AdError&)> onFailedToOpen;

 protected:
  // Puts the ad on screen through the current ad network; `reward` is for rewarded ads.
  void showWith(std::function<void(const AdReward&)> reward);

 private:
  friend class AdNetwork;
  std::shared_ptr<FullScreenAd> self() const;

  AdFormat format_;
  std::string adUnit_;
  std::string responseInfo_;
  std::atomic<bool> shown_ = false;
  std::atomic<bool> destroyed_ = false;
  std::weak_ptr<FullScreenAd> weakSelf_;  // set by the network when it makes the ad
};

}  // namespace hh
