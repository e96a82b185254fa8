#pragma once
// A banner view from the ad network: a small adaptive banner or a medium rectangle at an anchor
// of the screen. A new view is visible; it is on screen while visible and holding an ad.
//
// The loaded and failed-to-load events arrive on the ad network's callback thread. A view that
// has loaded refreshes itself when its format's plan has a refresh interval; every refresh
// reports loaded or failed again. Once destroyed, a view delivers nothing more.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/AdTypes.h"

namespace hh {

class BannerView {
 public:
  // A view registered with the current ad network, or nullptr (with an error line) when there
  // is none.
  static std::shared_ptr<BannerView> create(const std::string& adUnit, AdSize size,
                                            AdPosition position);

  BannerView(std::string adUnit, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Sends a request; loaded or failed-to-load follows on the callback thread.
  void loadAd(const AdRequest& request);
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  void setPosition(AdPosition position) { position_ = position; }
  void destroy() { destroyed_ = true; }

  const std::string& adUnit() const { return adUnit_; }
  AdSize size() const { return size_; }
  AdFormat format() const;
  AdPosition position() const { return position_; }
  bool visible() const { return visible_; }
  bool hasAd() const { return hasAd_; }
  bool destroyed() const { return destroyed_; }
  // The network's description of the last answer that brought an ad, or "".
  std::string responseInfo() const;

  std::function<void()> onLoaded;
  // The error is absent on a broken answer ("null").
  std::function<void(const std::optional<AdError>&)> onFailedToLoad;

 private:
  friend class AdNetwork;

  std::string adUnit_;
  AdSize size_;
  std::atomic<AdPosition> position_;
  std::atomic<bool> visible_ = true;
  std::atomic<bool> hasAd_ = false;
  std::atomic<bool> destroyed_ = false;
  std::string responseInfo_;    // guarded by the network's lock
  bool refreshQueued_ = false;  // guarded by the network's lock
  std::weak_ptr<BannerView> weakSelf_;
};

}  // namespace hh
