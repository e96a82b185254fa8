/*
 * Drives the ad manager directly for one screen, by a timed interstitial on activation and by
 * banner operations called by name. Loads and shows go through onlineManager and do nothing when
 * it returns null. Hiding the rectangle does not.
 */
#include "ads/ScreenInterstitial.h"

#include "ads/AdmobAdsManager.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

namespace {
// The manager while it reports the device online, else nullptr.
AdmobAdsManager* onlineManager() {
  // Looked up on every call, so a change of Internet between the request and the show is noticed.
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  return m && m->Internet ? m : nullptr;
}
}  // namespace

void ScreenInterstitial::onEnable() {
  Log::debug("Direct AD Call");
  if (!Int) return;
  // The request goes first to give the load Time_R seconds; with 3, show_Int runs 3 seconds later
  // and checks the connection again by itself.
  load_Int();
  invoke(&ScreenInterstitial::show_Int, Time_R);
}

void ScreenInterstitial::load_Int() {
  if (AdmobAdsManager* m = onlineManager()) m->LoadInterstitial();
}

void ScreenInterstitial::show_Int() {
  if (AdmobAdsManager* m = onlineManager()) m->ShowInterstitial();
}

void ScreenInterstitial::load_bann() {
  AdmobAdsManager* m = onlineManager();
  // A banner that is already ready is not requested again.
  if (m && !m->IsSmallBannerReady()) m->LoadSmallBanner();
}

void ScreenInterstitial::bann() {
  AdmobAdsManager* m = onlineManager();
  if (!m) return;
  // The show follows the request directly, without waiting here for the load to finish; mrbann
  // works the same way.
  load_bann();
  m->ShowSmallBanner();
}

void ScreenInterstitial::load_mrbann() {
  AdmobAdsManager* m = onlineManager();
  if (m && !m->IsMediumBannerReady()) m->LoadMediumBanner();
}

void ScreenInterstitial::mrbann() {
  AdmobAdsManager* m = onlineManager();
  if (!m) return;
  load_mrbann();
  m->ShowMediumBanner();
}

void ScreenInterstitial::hmrbann() {
  // Skips the online check so that a rectangle can still be taken down after the connection is
  // lost.
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->hideMediumBanner();
}

void ScreenInterstitial::bind(TypeBuilder<ScreenInterstitial>& t) {
  t.field("Bann", &ScreenInterstitial::Bann);
  t.field("MRec", &ScreenInterstitial::MRec);
  t.field("Int", &ScreenInterstitial::Int);
  t.field("Time_R", &ScreenInterstitial::Time_R);
  t.op("load_Int", &ScreenInterstitial::load_Int);
  t.op("show_Int", &ScreenInterstitial::show_Int);
  t.op("load_bann", &ScreenInterstitial::load_bann);
  t.op("bann", &ScreenInterstitial::bann);
  t.op("load_mrbann", &ScreenInterstitial::load_mrbann);
  t.op("mrbann", &ScreenInterstitial::mrbann);
  t.op("hmrbann", &ScreenInterstitial::hmrbann);
}

}  // namespace hh
