#pragma once
// A bench for the simulated ad network: each operation loads or shows one format, and what
// comes back is counted. It lets the driver, and the window front-end's author, put every kind
// of ad on screen without the game's ad manager. Answers arrive on the network's thread and are
// handed to the main thread before they touch the fields.

#include <functional>
#include <memory>
#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class BannerView;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;

class AdShowcase : public Behaviour {
 public:
  std::string unitPrefix = "showcase";  // ad units are "<prefix>/<format>"
  int loaded = 0;                       // loads that brought an ad
  int failed = 0;                       // loads that brought an error, or neither ad nor error
  int opened = 0;                       // full-screen ads that opened
  int closed = 0;                       // full-screen ads that closed
  int rewards = 0;                      // rewards earned
  std::string last;                     // the latest answer, e.g. "interstitial loaded"

  void LoadBanner();
  void LoadMRec();
  void LoadInterstitial();
  void LoadRewarded();
  void LoadAppOpen();
  void ShowInterstitial();
  void ShowRewarded();
  void ShowAppOpen();
  void HideBanners();

  static void bind(TypeBuilder<AdShowcase>& t);

 private:
  using Self = Ref<AdShowcase>;
  // Runs `f` on the main thread at the next frame, if the showcase still exists then.
  static void later(Self self, std::function<void(AdShowcase&)> f);
  static void bindEvents(Self self, class FullScreenAd& ad, const std::string& format);
  void bannerInto(std::shared_ptr<BannerView>& view, bool medium);
  template <class Ad>
  void loadInto(std::shared_ptr<Ad> AdShowcase::*slot, const char* format);

  std::shared_ptr<BannerView> banner_;
  std::shared_ptr<BannerView> mrec_;
  std::shared_ptr<InterstitialAd> interstitial_;
  std::shared_ptr<RewardedAd> rewarded_;
  std::shared_ptr<AppOpenAd> appOpen_;
};

}  // namespace hh
