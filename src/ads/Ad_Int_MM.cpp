/*
 * With Int set, activation requests an interstitial and schedules its showing; the banner methods
 * run only when called by name or from other code. Loads and shows go through onlineManager and do
 * nothing offline.
 */
#include "ads/Ad_Int_MM.h"

#include "ads/AdmobAdsManager.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

namespace {
// The manager while it reports the device online, else nullptr.
AdmobAdsManager* onlineManager() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // Internet is refreshed by the manager's one-second poll, so it can lag slightly behind the real
  // connection.
  return m && m->Internet ? m : nullptr;
}
}  // namespace

void Ad_Int_MM::onEnable() {
  Log::debug("Direct AD Call");
  if (!Int) return;
  load_Int();
  // The delay gives the request time to finish; show_Int checks the connection again when it
  // fires.
  invoke(&Ad_Int_MM::show_Int, Time_R);
}

void Ad_Int_MM::load_Int() {
  if (AdmobAdsManager* m = onlineManager()) m->LoadInterstitial();
}

void Ad_Int_MM::show_Int() {
  if (AdmobAdsManager* m = onlineManager()) m->ShowInterstitial();
}

void Ad_Int_MM::load_bann() {
  AdmobAdsManager* m = onlineManager();
  if (m && !m->IsSmallBannerReady()) m->LoadSmallBanner();
}

void Ad_Int_MM::bann() {
  AdmobAdsManager* m = onlineManager();
  if (!m) return;
  // Requests a banner only if none is ready, and the show below does not wait for that load.
  load_bann();
  m->ShowSmallBanner();
}

void Ad_Int_MM::load_mrbann() {
  AdmobAdsManager* m = onlineManager();
  if (m && !m->IsMediumBannerReady()) m->LoadMediumBanner();
}

void Ad_Int_MM::mrbann() {
  AdmobAdsManager* m = onlineManager();
  if (!m) return;
  load_mrbann();
  m->ShowMediumBanner();
}

void Ad_Int_MM::hmrbann() {
  // Skips the online test, so a banner can still be hidden after the connection drops.
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->hideMediumBanner();
}

void Ad_Int_MM::bind(TypeBuilder<Ad_Int_MM>& t) {
  t.field("Bann", &Ad_Int_MM::Bann);
  t.field("MRec", &Ad_Int_MM::MRec);
  t.field("Int", &Ad_Int_MM::Int);
  t.field("Time_R", &Ad_Int_MM::Time_R);
  t.op("load_Int", &Ad_Int_MM::load_Int);
  t.op("show_Int", &Ad_Int_MM::show_Int);
  t.op("load_bann", &Ad_Int_MM::load_bann);
  t.op("bann", &Ad_Int_MM::bann);
  t.op("load_mrbann", &Ad_Int_MM::load_mrbann);
  t.op("mrbann", &Ad_Int_MM::mrbann);
  t.op("hmrbann", &Ad_Int_MM::hmrbann);
}

}  // namespace hh
