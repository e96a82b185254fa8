#pragma once
// The abstract ad interface the ad manager implements. Screens call the formats through it;
// the four concrete operations only forward through the dispatch table, so they reach the
// manager's implementation.
//
// The nine load states are process-wide and shared by every instance. They are written on the
// main thread and from the advertising SDK's callback thread, and read anywhere; readers only
// compare them with a member of AdLoadingStatus, so a single atomic value each is enough.

#include <atomic>
#include <functional>

#include "ads/AdLoadingStatus.h"
#include "core/Behaviour.h"
#include "services/AdTypes.h"

namespace hh {

class MediationHandler : public Behaviour {
 public:
  // Runs when the player has earned a rewarded video's reward.
  using RewardUserDelegate = std::function<void()>;

  static inline std::atomic<AdLoadingStatus> iAdStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> smallBannerStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> mediumBannerStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> vAdStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> rAdStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> riAdStatus = AdLoadingStatus::NotLoaded;
  static inline std::atomic<AdLoadingStatus> aoAdStatus = AdLoadingStatus::NotLoaded;

  // The dispatch table, in this order.
  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual bool IsSmallBannerReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void LoadSmallBanner() = 0;
  virtual void LoadMediumBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void LoadAppOpenAd() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowSmallBanner(AdPosition position) = 0;
  virtual void ShowMediumBanner(AdPosition position) = 0;
  virtual void HideSmallBannerEvent() = 0;
  virtual void HideMediumBannerEvent() = 0;
  virtual void ShowRewardedVideo(RewardUserDelegate reward) = 0;
  virtual void ShowAppOpenAd() = 0;
  virtual void showLoading() = 0;

  void ShowSbanner(AdPosition position) { ShowSmallBanner(position); }
  void ShowMbanner(AdPosition position) { ShowMediumBanner(position); }
  void hideSmallBanner() { HideSmallBannerEvent(); }
  void hideMediumBanner() { HideMediumBannerEvent(); }

  // Every load state back to NotLoaded, as in a fresh process (tests).
  static void resetStatuses();

  static void bind(TypeBuilder<MediationHandler>& t);
};

}  // namespace hh
