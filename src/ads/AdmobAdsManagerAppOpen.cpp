// The ad manager's app-open ad: at most one held, usable for four hours after it loaded, shown
// when the player returns to the app (see onApplicationPause), replaced after every close or
// failure.
//
// [SECTION] Load and availability
// [SECTION] Load result
// [SECTION] Show and display events

#include "ads/AdmobAdsManager.h"
#include "ads/Logging.h"
#include "services/AdNetwork.h"
#include "services/AppOpenAd.h"

namespace hh {

// [SECTION] Load and availability

bool AdmobAdsManager::IsAppOpenAdAvailable() {
  if (!appopenLoaded) return appOpenAd != nullptr;
  return appOpenAd && utcNow() - AppOpenAdloadTime < kAppOpenLifetime;
}

void AdmobAdsManager::LoadAppOpenAd() {
  if (!isAdmobInitialized || IsAppOpenAdAvailable() || aoAdStatus == AdLoadingStatus::Loading ||
      !canShowAppOpen) {
    Logging::Log("Returning from loading app open ad");
    return;
  }
  if (!engine().app().online()) return;
  if (appOpenAd) DestroyAd();  // expired
  Logging::Log("GG >> Admob:App oppen ad:LoadRequest");
  aoAdStatus = AdLoadingStatus::Loading;
  LinkPtr link = link_;
  AppOpenAd::load(ADMOB_ID.ADMOB_APPOPEN_AD_ID, AdRequest{},
                  [link](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                    if (!link->manager.load()) return;
                    if (error) {
                      onMainThread(link, [](AdmobAdsManager&) {
                        aoAdStatus = AdLoadingStatus::NoInventory;
                        Logging::Log("GG >> Admob: AppOpenAd:NoInventory ");
                      });
                    } else if (ad) {
                      Logging::Log("App open ad loaded with response : " + ad->responseInfo());
                      onMainThread(link, [ad](AdmobAdsManager& m) { m.appOpenLoaded(ad); });
                    } else {
                      onMainThread(link, [](AdmobAdsManager&) {
                        aoAdStatus = AdLoadingStatus::NotLoaded;
                        Logging::Log("GG >> Admob: AppOpen is null Error ");
                      });
                      Log::error(
                          "Unexpected error: App open ad load event fired with  null ad and null "
                          "error.");
                    }
                  });
}

void AdmobAdsManager::DestroyAd() {
  Logging::Log("Destroying app open ad.");
  if (appOpenAd) appOpenAd->destroy();
  appOpenAd.reset();
  aoAdStatus = AdLoadingStatus::NotLoaded;
}

// [SECTION] Load result

// Main thread: the held object and its load time change only here.
void AdmobAdsManager::appOpenLoaded(std::shared_ptr<AppOpenAd> ad) {
  appOpenAd = std::move(ad);
  AppOpenAdloadTime = utcNow();
  aoAdStatus = AdLoadingStatus::Loaded;
  Logging::Log("GG >> Admob:aoad:Loaded_");
  appopenLoaded = true;
  RegisterAppOpenEvents(*appOpenAd);
}

// [SECTION] Show and display events

void AdmobAdsManager::ShowAppOpenAd() {
  if (!isAdmobInitialized || !engine().app().online() || IsFullScreenAdShowing() ||
      !canShowAppOpen || !appopenLoaded || !appOpenAd) {
    return;
  }
  Logging::Log("GG >> Admob:aoad:ShowCall_H_Ecpm");
  Logging::Log("GG >> Admob:aoad:WillDisplay_H_Ecpm");
  appOpenAd->show();
}

void AdmobAdsManager::RegisterAppOpenEvents(AppOpenAd& ad) {
  LinkPtr link = link_;
  const FullScreenAd* self = &ad;  // identity only: the ad must not hold itself
  ad.onPaid = [](const AdValue& v) {
    Logging::Log("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
  };
  ad.onImpression = [] { Logging::Log("App open ad recorded an impression."); };
  ad.onClicked = [] { Logging::Log("App open ad was clicked."); };
  ad.onOpened = [link] {
    Logging::Log("App open ad full screen content opened.");
    aoAdStatus = AdLoadingStatus::NoInventory;
    if (AdmobAdsManager* m = link->manager.load()) m->isShowingAppOpenAd = true;
  };
  ad.onClosed = [link, self] {
    Logging::Log("App open ad full screen content closed.");
    onMainThread(link, [self](AdmobAdsManager& m) { m.appOpenGone(self, true); });
  };
  ad.onFailedToOpen = [link, self](const AdError& error) {
    Log::error("App open ad failed to open full screen content with error : " + error.toString());
    onMainThread(link, [self](AdmobAdsManager& m) { m.appOpenGone(self, false); });
  };
}

// Main thread, after a close or a failure to open: the ad is dropped and the next requested.
// A newer ad that is already held stays.
void AdmobAdsManager::appOpenGone(const FullScreenAd* ad, bool closed) {
  if (appOpenAd.get() == ad) appOpenAd.reset();
  if (closed) {
    isShowingAppOpenAd = false;
    Logging::Log("GG >> Admob:aoad:Closed_");
  }
  aoAdStatus = AdLoadingStatus::NotLoaded;
  if (!closed) Logging::Log("GG >> Admob:aoad:FailedToShow");
  appopenLoaded = false;
  MediationHandler& ads = *this;
  ads.LoadAppOpenAd();
}

}  // namespace hh
