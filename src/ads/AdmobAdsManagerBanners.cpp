// The ad manager's two banner slots: the small banner at the top of the screen and the medium
// rectangle at the bottom-left corner.
//
// [SECTION] Loads and views
// [SECTION] Load results (main thread)
// [SECTION] Showing and hiding
// [SECTION] Cross-promotion panels
//
// Invariants of each slot:
// - its has-loaded flag, once set, stays set: the view refreshes itself and keeps its last ad,
//   so no second load request is ever sent;
// - its wanted flag makes every later load result put the banner on screen;
// - the view's events only hand a fixed action to the main thread, where all state changes.

#include <exception>
#include <stdexcept>

#include "ads/AdmobAdsManager.h"
#include "ads/GRS_AdIDs.h"
#include "ads/Logging.h"
#include "core/GameObject.h"
#include "services/AdNetwork.h"
#include "services/BannerView.h"

namespace hh {

namespace {

// One of the manager's lists of cross-promotion panels.
using PanelList = std::vector<ObjectRef> AdmobAdsManager::*;

// Activates the panel after `lastShown` (wrapping) and returns its index, or -1 with `none`
// logged when there are no panels. The panel shown before stays as it is.
int showNextPanel(const AdmobAdsManager& manager, PanelList panels, int lastShown,
                  const char* none) {
  if ((manager.*panels).empty()) {
    Logging::Log(none);
    return -1;
  }
  int i = (lastShown + 1) % static_cast<int>((manager.*panels).size());
  setActive(manager, panels, static_cast<std::size_t>(i), true);
  return i;
}

}  // namespace

// [SECTION] Loads and views

void AdmobAdsManager::LoadSmallBanner() {
  if (smallBannerStatus == AdLoadingStatus::Loading || !isAdmobInitialized ||
      !GRS_AdIDs::IfUseSmallBanner) {
    Logging::Log("NotLoading return");
    return;
  }
  if (!engine().app().online()) return;
  if (isSmallBannerLoaded) {
    Logging::Log("Banner is Already loaded");
    return;
  }
  Logging::Log("Small Banner Loading Request Send");
  if (!SmallBanner) Create_SmallBannerView();
  if (!SmallBanner) return;  // no SDK to make a view (logged there)
  SmallBanner->loadAd(AdRequest{});
  smallBannerStatus = AdLoadingStatus::Loading;
  SmallBanner->hide();  // a banner that loads never comes on screen by itself
}

void AdmobAdsManager::LoadMediumBanner() {
  if (mediumBannerStatus == AdLoadingStatus::Loading || !isAdmobInitialized ||
      !GRS_AdIDs::IfUseMRec || !engine().app().online()) {
    return;
  }
  Logging::Log("Loading Call MRec ");
  if (isMediumBannerLoaded) {
    Logging::Log("Loading Call Skip: MRec is Already Loaded");
    return;
  }
  if (!MediumBanner) Create_MediumBannerView();
  if (!MediumBanner) return;
  MediumBanner->loadAd(AdRequest{});
  mediumBannerStatus = AdLoadingStatus::Loading;
  MediumBanner->hide();
}

void AdmobAdsManager::Create_SmallBannerView() {
  Logging::Log("Creating banner view.");
  if (SmallBanner) {
    Logging::Log("Destroying banner view.");
    SmallBanner->destroy();
    SmallBanner.reset();
  }
  SmallBanner =
      BannerView::create(ADMOB_ID.ADMOB_BANNER_AD_ID, AdSize::AdaptiveFullWidth, AdPosition::Top);
  if (!SmallBanner) return;
  BindSmallBannerEvents();
  Logging::Log("Banner view created.");
}

void AdmobAdsManager::Create_MediumBannerView() {
  if (MediumBanner) {
    MediumBanner->destroy();
    MediumBanner.reset();
  }
  MediumBanner = BannerView::create(ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID, AdSize::MediumRectangle,
                                    AdPosition::BottomLeft);
  if (MediumBanner) BindMediumBannerEvents();
}

void AdmobAdsManager::BindSmallBannerEvents() {
  LinkPtr link = link_;
  SmallBanner->onLoaded = [link] {
    if (AdmobAdsManager* m = link->manager.load()) m->SmallBanner_HandleOnAdLoaded();
  };
  SmallBanner->onFailedToLoad = [link](const std::optional<AdError>& error) {
    if (AdmobAdsManager* m = link->manager.load()) m->SmallBanner_HandleOnAdFailedToLoad(error);
  };
}

void AdmobAdsManager::BindMediumBannerEvents() {
  LinkPtr link = link_;
  MediumBanner->onLoaded = [link] {
    if (AdmobAdsManager* m = link->manager.load()) m->MediumBanner_HandleOnAdLoaded();
  };
  MediumBanner->onFailedToLoad = [link](const std::optional<AdError>& error) {
    if (AdmobAdsManager* m = link->manager.load()) m->MediumBanner_HandleOnAdFailedToLoad(error);
  };
}

// [SECTION] Load results (main thread)
// The four handlers run in the SDK callback context and touch nothing but the dispatcher.

void AdmobAdsManager::SmallBanner_HandleOnAdLoaded() {
  onMainThread([](AdmobAdsManager& m) { m.SmallBannerLoaded(); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad(const std::optional<AdError>&) {
  onMainThread([](AdmobAdsManager& m) { m.SmallBannerFailed(); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdLoaded() {
  onMainThread([](AdmobAdsManager& m) { m.MediumBannerLoaded(); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad(const std::optional<AdError>&) {
  onMainThread([](AdmobAdsManager& m) { m.MediumBannerFailed(); });
}

void AdmobAdsManager::SmallBannerLoaded() {
  if (isSmallBannerLoaded) {
    Logging::Log("SmallBanner:Refreshed Success");
    smallBannerStatus = AdLoadingStatus::Loaded;
  } else {
    isSmallBannerLoaded = true;
    smallBannerStatus = AdLoadingStatus::Loaded;
    Logging::Log("GG >> Admob:smallBanner:Loaded");
  }
  if (isSmallBannerShowing && !SM_ShowEvent.empty()) SM_ShowEvent.raise();
}

void AdmobAdsManager::SmallBannerFailed() {
  smallBannerStatus = AdLoadingStatus::NoInventory;
  Logging::Log(isSmallBannerLoaded ? "SmallBanner:Refresh_Failed"
                                   : "GG >> Admob:smallBanner:Failed to Load");
}

void AdmobAdsManager::MediumBannerLoaded() {
  if (isMediumBannerLoaded) {
    Logging::Log("New MRec Loaded ,Previous replaced");
  } else {
    isMediumBannerLoaded = true;
    Logging::Log("MRec:Loaded_");
  }
  mediumBannerStatus = AdLoadingStatus::Loaded;
  if (isMRecShowing && !MRec_ShowEvent.empty()) MRec_ShowEvent.raise();
}

void AdmobAdsManager::MediumBannerFailed() {
  mediumBannerStatus = AdLoadingStatus::NoInventory;
  Logging::Log(isMediumBannerLoaded ? "MRec:Refresh_Failed" : "MRec:Failed to Load");
}

bool AdmobAdsManager::IsSmallBannerReady() {
  return isSmallBannerLoaded;
}

bool AdmobAdsManager::IsMediumBannerReady() {
  return isMediumBannerLoaded;
}

// [SECTION] Showing and hiding

void AdmobAdsManager::ShowSmallBanner() {
  MediationHandler& ads = *this;
  if (isSmallBannerLoaded) {
    ads.ShowSmallBanner(AdPosition::Top);
  } else {
    ads.hideSmallBanner();
    ShowCrossPermotion_SmallBanner();
  }
  isSmallBannerShowing = true;
}

void AdmobAdsManager::ShowMediumBanner() {
  MediationHandler& ads = *this;
  if (isMediumBannerLoaded) {
    ads.ShowMediumBanner(AdPosition::BottomLeft);
  } else {
    ads.hideMediumBanner();
    ShowCrossPermotion_MediumBanner();
  }
  isMRecShowing = true;
}

void AdmobAdsManager::ShowSmallBanner(AdPosition position) {
  try {
    if (!isAdmobInitialized || !GRS_AdIDs::IfUseSmallBanner) return;
    if (!isSmallBannerLoaded) {
      Logging::Log("Error Trying to show CustomFirst_Ecpm ButNot Loaded");
      return;
    }
    hideSmallBanner();
    Logging::Log("GG >> Admob:smallBanner:WillDisplay");
    if (!SmallBanner) throw std::runtime_error("the small banner view is gone");
    SmallBanner->show();
    SmallBanner->setPosition(position);
    isSmallBannerShowing = true;
  } catch (const std::exception& e) {
    Logging::Log(std::string("Small Banner Error: ") + e.what());
  }
}

void AdmobAdsManager::ShowMediumBanner(AdPosition position) {
  try {
    if (!isAdmobInitialized || !GRS_AdIDs::IfUseMRec) return;
    if (!isMediumBannerLoaded) {
      Logging::Log("Error Trying to show MRec CustomFirst_Ecpm ButNot Loaded");
      return;
    }
    hideMediumBanner();
    Logging::Log("MRec :WillDisplay_CustomFirst_Ecpm");
    if (!MediumBanner) throw std::runtime_error("the medium rectangle view is gone");
    MediumBanner->show();
    MediumBanner->setPosition(position);
    isMRecShowing = true;
  } catch (const std::exception& e) {
    Logging::Log(std::string("MRec Error: ") + e.what());
  }
}

void AdmobAdsManager::HideSmallBannerEvent() {
  isSmallBannerShowing = false;
  if (SmallBanner) SmallBanner->hide();
  Hide_CP_SmallBanner();
  Logging::Log("GG >> Admob:smallBanner:Hide");
}

void AdmobAdsManager::HideMediumBannerEvent() {
  isMRecShowing = false;
  if (MediumBanner) MediumBanner->hide();
  Hide_CP_MediumBanner();
  Logging::Log("GG >> Admob:mediumBanner:Hide");
}

// [SECTION] Cross-promotion panels
// Successive fallbacks of a slot show its panels 0, 1, ..., n-1, 0, ... for the life of the
// process; the hide that precedes every fallback takes the previous panel away.

void AdmobAdsManager::ShowCrossPermotion_SmallBanner() {
  if (!GRS_AdIDs::UseCrossPermotion) return;
  int i = showNextPanel(*this, &AdmobAdsManager::CPSmallBanner, CP_SM_lastShownIndex,
                        "No CP_SmallBanner available.");
  if (i < 0) return;
  CP_SM_lastShownIndex = i;
  isCP_SM_Showing = true;
}

void AdmobAdsManager::ShowCrossPermotion_MediumBanner() {
  if (!GRS_AdIDs::UseCrossPermotion) return;
  int i = showNextPanel(*this, &AdmobAdsManager::CPMRec, CP_MRec_lastShownIndex,
                        "No CP_MRec available.");
  if (i < 0) return;
  CP_MRec_lastShownIndex = i;
  isCP_MRec_Showing = true;
}

void AdmobAdsManager::Hide_CP_SmallBanner() {
  if (!isCP_SM_Showing) return;
  setEachActive(*this, &AdmobAdsManager::CPSmallBanner, false);
  isCP_SM_Showing = false;
}

void AdmobAdsManager::Hide_CP_MediumBanner() {
  if (!isCP_MRec_Showing) return;
  setEachActive(*this, &AdmobAdsManager::CPMRec, false);
  isCP_MRec_Showing = false;
}

}  // namespace hh
