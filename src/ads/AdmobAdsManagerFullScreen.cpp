// The ad manager's interstitial and rewarded video, the rewarded-video waiting panel's hooks,
// and the full-screen cross-promotion panel.
//
// [SECTION] Interstitial: load and load result
// [SECTION] Interstitial: display events and show
// [SECTION] Rewarded video: load and load result
// [SECTION] Rewarded video: display events, show and reward
// [SECTION] Rewarded-video waiting panel hooks
// [SECTION] Full-screen cross-promotion panel
//
// Invariants:
// - at most one ad of each format is held; a load releases a held one that can no longer be
//   shown, but never one that is on screen (its closed event and reward are still to come);
// - the reward delegate runs on the main thread, only after the player earned the reward;
// - nothing reloads by itself: screens ask again.

#include <sstream>

#include "ads/AdmobAdsManager.h"
#include "ads/GRS_AdIDs.h"
#include "ads/Logging.h"
#include "ads/RewardWait.h"
#include "core/GameObject.h"
#include "services/AdNetwork.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace hh {

namespace {

std::string paidLine(const char* format, const AdValue& value) {
  return std::string(format) + " ad paid " + std::to_string(value.valueMicros) + " " +
         value.currencyCode + ".";
}

std::string amountText(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

}  // namespace

// [SECTION] Interstitial: load and load result

bool AdmobAdsManager::IsFullScreenAdShowing() const {
  return interstitialOnScreen_ || rewardedOnScreen_ || isShowingAppOpenAd;
}

bool AdmobAdsManager::IsInterstitialAdReady() {
  return interstitial && interstitial->canShowAd();
}

void AdmobAdsManager::LoadInterstitial() {
  if (!isAdmobInitialized || IsInterstitialAdReady() || iAdStatus == AdLoadingStatus::Loading ||
      interstitialOnScreen_) {
    return;
  }
  if (!GRS_AdIDs::IfUseInetstitial || !GRS_AdIDs::IfUseInterinsidegameplay) return;
  if (!engine().app().online()) return;
  if (interstitial) DestroyInterAd();
  iAdStatus = AdLoadingStatus::Loading;
  LinkPtr link = link_;
  InterstitialAd::load(
      ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, AdRequest{},
      [link](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
        if (!link->manager.load()) return;
        if (error) {
          iAdStatus = AdLoadingStatus::NoInventory;
          Interstitial_Loaded = false;
          Log::error("Interstitial ad failed to load an ad with error : " + error->toString());
        } else if (!ad) {
          iAdStatus = AdLoadingStatus::NotLoaded;
          Interstitial_Loaded = false;
          Log::error(
              "Unexpected error: Interstitial load event fired with null ad and null error.");
        } else {
          onMainThread(link, [ad](AdmobAdsManager& m) { m.interstitialLoaded(ad); });
        }
      });
}

// Main thread: the ad is kept only here, so the main thread alone touches the held object.
void AdmobAdsManager::interstitialLoaded(std::shared_ptr<InterstitialAd> ad) {
  Logging::Log("Interstitial ad loaded with response : " + ad->responseInfo());
  interstitial = std::move(ad);
  RegisterInterstitialEvents(*interstitial);
  iAdStatus = AdLoadingStatus::Loaded;
  Interstitial_Loaded = true;
}

void AdmobAdsManager::DestroyInterAd() {
  Logging::Log("Destroying interstitial ad.");
  if (interstitial) interstitial->destroy();
  interstitial.reset();
}

// [SECTION] Interstitial: display events and show

void AdmobAdsManager::RegisterInterstitialEvents(InterstitialAd& ad) {
  LinkPtr link = link_;
  const FullScreenAd* self = &ad;  // identity only: the ad must not hold itself
  ad.onPaid = [](const AdValue& v) { Logging::Log(paidLine("Interstitial", v)); };
  ad.onImpression = [] { Logging::Log("Interstitial ad recorded an impression."); };
  ad.onClicked = [] { Logging::Log("Interstitial ad was clicked."); };
  ad.onOpened = [link] {
    iAdStatus = AdLoadingStatus::NotLoaded;
    isAdPlaying = true;
    Interstitial_Loaded = false;
    onMainThread(link, [](AdmobAdsManager&) { Logging::Log("GG >> Admob:iad:Displayed"); });
  };
  ad.onClosed = [link, self] {
    isAdPlaying = false;
    if (AdmobAdsManager* m = link->manager.load()) m->interstitialOnScreen_ = false;
    onMainThread(link, [self](AdmobAdsManager& m) {
      iAdStatus = AdLoadingStatus::NotLoaded;
      if (m.interstitial.get() == self) {
        m.interstitial->destroy();
        m.interstitial.reset();
      }
      Interstitial_Loaded = false;
      Logging::Log("GG >> Admob:iad:Closed");
    });
  };
  ad.onFailedToOpen = [link](const AdError& error) {
    Log::error("Interstitial ad failed to open full screen content with error : " +
               error.toString());
    if (AdmobAdsManager* m = link->manager.load()) m->interstitialOnScreen_ = false;
  };
}

void AdmobAdsManager::ShowInterstitial() {
  if (!isAdmobInitialized) {
    TryingtoInitializedAgain();
    return;
  }
  if (!GRS_AdIDs::IfUseInetstitial || !GRS_AdIDs::IfUseInterinsidegameplay) return;
  if (IsFullScreenAdShowing()) {
    Logging::Log("GG >> Admob:iad:ShowCall refused: a full-screen ad is on screen");
    return;
  }
  Logging::Log(engine().app().online() ? "GG >> Admob:iad:ShowCall_H_Ecpm"
                                       : "GG >> Admob:iad:ShowCall:Offline");
  if (!interstitial) {
    Logging::Log("Interstitial in null");
    return;
  }
  if (!interstitial->canShowAd()) {
    Logging::Log("Interstitial Not Loaded");
    return;
  }
  Logging::Log("GG >> Admob:iad:WillDisplay");
  ForeGroundedAD = true;
  interstitialOnScreen_ = true;
  interstitial->show();
  InterstitialShowd = true;
}

// [SECTION] Rewarded video: load and load result

bool AdmobAdsManager::IsRewardedAdReady() {
  return rewardBasedVideo && rewardBasedVideo->canShowAd();
}

void AdmobAdsManager::LoadRewardedVideo() {
  if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading ||
      !engine().app().online() || rewardedOnScreen_) {
    return;
  }
  Logging::Log("GG >> Admob:rad:LoadRequest");
  if (rewardBasedVideo) DestroyRewardAd();
  rAdStatus = AdLoadingStatus::Loading;
  LinkPtr link = link_;
  RewardedAd::load(ADMOB_ID.ADMOB_REWARDED_AD_ID, AdRequest{},
                   [link](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                     if (!link->manager.load()) return;
                     if (error) {
                       onMainThread(link, [](AdmobAdsManager&) {
                         Logging::Log("Reward video Failed to Load. No Fill");
                       });
                       rAdStatus = AdLoadingStatus::NoInventory;
                     } else if (!ad) {
                       rAdStatus = AdLoadingStatus::NotLoaded;
                       Log::error(
                           "Unexpected error: Rewarded load event fired with null ad and null "
                           "error.");
                     } else {
                       onMainThread(link, [ad](AdmobAdsManager& m) { m.rewardedLoaded(ad); });
                     }
                   });
}

// Main thread. Until this runs the slot stays Loading.
void AdmobAdsManager::rewardedLoaded(std::shared_ptr<RewardedAd> ad) {
  Logging::Log("GG >> Admob:rad:Loaded");
  rewardBasedVideo = std::move(ad);
  RegisterRewardEvents(*rewardBasedVideo);
  rAdStatus = AdLoadingStatus::Loaded;
  RewardVideoLoadedEvent.raise();
}

void AdmobAdsManager::DestroyRewardAd() {
  Logging::Log("Destroying rewarded ad.");
  if (rewardBasedVideo) rewardBasedVideo->destroy();
  rewardBasedVideo.reset();
}

// [SECTION] Rewarded video: display events, show and reward

void AdmobAdsManager::RegisterRewardEvents(RewardedAd& ad) {
  LinkPtr link = link_;
  ad.onPaid = [](const AdValue& v) { Logging::Log(paidLine("Rewarded", v)); };
  ad.onImpression = [] { Logging::Log("Rewarded ad recorded an impression."); };
  ad.onClicked = [] { Logging::Log("Rewarded ad was clicked."); };
  ad.onOpened = [link] {
    isAdPlaying = true;
    rAdStatus = AdLoadingStatus::NotLoaded;
    onMainThread(link,
                 [](AdmobAdsManager&) { Logging::Log("GG >> Admob:RewardVideo :Displayed"); });
  };
  ad.onClosed = [link] {
    isAdPlaying = false;
    rAdStatus = AdLoadingStatus::NotLoaded;
    if (AdmobAdsManager* m = link->manager.load()) m->rewardedOnScreen_ = false;
    Logging::Log("GG >> Admob:rad:Closed_H_Ecpm");
  };
  ad.onFailedToOpen = [link](const AdError& error) {
    rAdStatus = AdLoadingStatus::NotLoaded;
    if (AdmobAdsManager* m = link->manager.load()) m->rewardedOnScreen_ = false;
    Logging::Log("GG >> Admob:rad:FailedToShow");
    Log::error("Rewarded ad failed to open full screen content with error : " + error.toString());
  };
}

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate reward) {
  Logging::Log("GG >> Admob:rad:ShowCall");
  if (IsFullScreenAdShowing()) {
    Logging::Log("GG >> Admob:rad:ShowCall refused: a full-screen ad is on screen");
    return;
  }
  NotifyReward = std::move(reward);
  if (!IsRewardedAdReady()) {
    Logging::Log("Rewarded ad is not ready yet.");
    return;
  }
  Logging::Log("GG >> Admob:rad:WillDisplay");
  ForeGroundedAD = true;
  rewardedOnScreen_ = true;
  LinkPtr link = link_;
  // The SDK grants the reward on its own thread; the delegate changes the game, so it runs on
  // the main thread.
  rewardBasedVideo->show([link](const AdReward& r) {
    onMainThread(link, [r](AdmobAdsManager& m) { m.rewardEarned(r); });
  });
  RewardVideoShowed = true;
}

void AdmobAdsManager::rewardEarned(const AdReward& reward) {
  // A copy: the delegate may itself ask for another video, which replaces NotifyReward.
  if (RewardUserDelegate notify = NotifyReward) notify();
  Logging::Log("Rewarded ad granted a reward: " + amountText(reward.amount) + " " + reward.type);
}

void AdmobAdsManager::ShowRewardedVideoBtnEvent() {
  Ref<AdmobAdsManager> self(this);
  ShowRewardedVideo([self] {
    if (AdmobAdsManager* m = self.get()) m->EventGiveReward();
  });
}

void AdmobAdsManager::EventGiveReward() {
  Logging::Log("Reward Successfully Given!");
}

// [SECTION] Rewarded-video waiting panel hooks

void AdmobAdsManager::ShowRewardVideo2x(bool showMRecAfter) {
  if (showMRecAfter) hideMediumBanner();
  setActive(*this, &AdmobAdsManager::RewardLoadingPanel, true);
  if (showMRecAfter) RewardWait::ShowMRECAfterVideo = true;
}

bool AdmobAdsManager::IsRewardPanelOpen() const {
  auto shown = [](const ObjectRef& o) {
    const GameObject* g = o.get();
    return g && g->activeInHierarchy();
  };
  if (shown(RewardLoadingPanel)) return true;
  const RewardWait* panel = RewardWait::ins.get();
  return panel && panel->messageShown();
}

void AdmobAdsManager::CloseRewardVideoNotification() {
  if (RewardWait* panel = RewardWait::ins.get()) panel->closeMessage();
  if (RewardWait::ShowMRECAfterVideo) {
    ShowMediumBanner();
    RewardWait::ShowMRECAfterVideo = false;
  }
}

void AdmobAdsManager::RewardAdReadytoShow() {
  Logging::Log("RewardVideoReady");
  if (RewardWait* panel = RewardWait::ins.get()) {
    Logging::Log("RewardVideoReady///");
    panel->shortenWait();
  }
}

// [SECTION] Full-screen cross-promotion panel
// The panel pauses the game (time scale 0) and covers the real banners; their wanted flags
// stay, so closing it brings them back.

void AdmobAdsManager::ShowCrossPermotion_Interstitial() {
  if (!GRS_AdIDs::UseCrossPermotion) return;
  if (CPInterstitial.empty()) {
    Logging::Log("No CP_Interstitial available.");
    return;
  }
  HideAllBannersOn_CpInterstitial();
  if (isCP_MRec_Showing) isMRecShowing = false;
  if (isCP_SM_Showing) isSmallBannerShowing = false;
  int i = (CP_Interstitial_lastShownIndex + 1) % static_cast<int>(CPInterstitial.size());
  setActive(*this, &AdmobAdsManager::CPInterstitial, static_cast<std::size_t>(i), true);
  CP_Interstitial_lastShownIndex = i;
  engine().setTimeScale(0);
}

void AdmobAdsManager::HideAllBannersOn_CpInterstitial() {
  if (isSmallBannerShowing && !isCP_SM_Showing && SmallBanner) SmallBanner->hide();
  if (isMRecShowing && !isCP_MRec_Showing && MediumBanner) MediumBanner->hide();
}

void AdmobAdsManager::Close_CP_Interstitial(GameObject* panel) {
  if (panel) panel->setActive(false);
  engine().setTimeScale(1);
  if (isSmallBannerShowing) ShowSmallBanner();
  if (isCP_MRec_Showing) isMRecShowing = true;
  if (isCP_SM_Showing) isSmallBannerShowing = true;
  if (isMRecShowing && !isCP_MRec_Showing && MediumBanner) {
    MediumBanner->show();
    MediumBanner->setPosition(AdPosition::BottomLeft);
  }
}

// A close control names its panel by path. A path that leads nowhere still resumes the game.
void AdmobAdsManager::Close_CP_InterstitialAt(const std::string& path) {
  GameObject* panel = engine().findPath(path);
  if (!panel) Log::debug("GG >> Close_CP_Interstitial: no panel at '" + path + "'");
  Close_CP_Interstitial(panel);
}

}  // namespace hh
