/*
 * Holds the ad interface's own code: the reset of the shared load states and the names by which
 * screens call its operations. Most names are bound to virtual members, so a call by name ends in
 * the implementing class.
 */
#include "ads/MediationHandler.h"

#include "core/TypeBuilder.h"

namespace hh {

// Each state is stored separately, so another thread may see some already reset and others not,
// and a callback arriving meanwhile can write a state again. A new load state has to join this
// list, or it would keep its old value.
void MediationHandler::resetStatuses() {
  for (auto* s :
       {&iAdStatus, &smallBannerStatus, &smallAdaptiveBannerStatus, &smallSmartBannerStatus,
        &mediumBannerStatus, &vAdStatus, &rAdStatus, &riAdStatus, &aoAdStatus}) {
    *s = AdLoadingStatus::NotLoaded;
  }
}

// Screen controls reach the operations that take no argument; the position and delegate
// operations are for code.
void MediationHandler::bind(TypeBuilder<MediationHandler>& t) {
  t.op("IsRewardedAdReady", &MediationHandler::IsRewardedAdReady);
  t.op("IsMediumBannerReady", &MediationHandler::IsMediumBannerReady);
  t.op("IsSmallBannerReady", &MediationHandler::IsSmallBannerReady);
  t.op("IsInterstitialAdReady", &MediationHandler::IsInterstitialAdReady);
  t.op("LoadSmallBanner", &MediationHandler::LoadSmallBanner);
  t.op("LoadMediumBanner", &MediationHandler::LoadMediumBanner);
  t.op("LoadInterstitial", &MediationHandler::LoadInterstitial);
  t.op("LoadRewardedVideo", &MediationHandler::LoadRewardedVideo);
  t.op("LoadAppOpenAd", &MediationHandler::LoadAppOpenAd);
  t.op("ShowInterstitial", &MediationHandler::ShowInterstitial);
  t.op("HideSmallBannerEvent", &MediationHandler::HideSmallBannerEvent);
  t.op("HideMediumBannerEvent", &MediationHandler::HideMediumBannerEvent);
  t.op("ShowAppOpenAd", &MediationHandler::ShowAppOpenAd);
  t.op("showLoading", &MediationHandler::showLoading);
  // This and the next operation only call the two Event operations bound above, so either name has
  // the same effect.
  t.op("hideSmallBanner", &MediationHandler::hideSmallBanner);
  t.op("hideMediumBanner", &MediationHandler::hideMediumBanner);
}

}  // namespace hh
