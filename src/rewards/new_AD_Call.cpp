/*
 * Runs the ads one screen asks for through its flags and keeps its coin labels up to date.
 * onEnable refreshes the coins first, then works through the flags against the ad manager.
 * Get_Coins_Morvo opens the Reward panel and schedules waitAD_now, which requests the video and
 * closes the panel; the video's callback ends in Chk_Coins. The label refresh, tsk, reschedules
 * itself once a second.
 */
#include "rewards/new_AD_Call.h"

#include <string>

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "rewards/CoinBalance.h"
#include "ui/Text.h"

namespace hh {

void new_AD_Call::awake() {
  // The object that woke last is the one Instance refers to.
  Instance = this;
}

void new_AD_Call::onEnable() {
  Coin = CoinBalance::shown(engine().prefs());
  cancelInvoke(&new_AD_Call::tsk);  // one refresh chain, however often the screen opens
  tsk();
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // The label refresh is already running by now, so without a manager just the ad steps are
  // skipped.
  if (!m) return;
  if (Bann) smallBanner();
  if (MRec) mediumBanner();
  if (Inter) mediumBanner();
  // Both flags ask for the same steps. They come after MRec and Inter, so a medium banner shown
  // just above is hidden again here.
  for (bool fight : {Fight, Shoot_Transform}) {
    if (!fight) continue;
    smallBanner();
    m->LoadInterstitial();
    m->hideMediumBanner();
  }
  // The Load flags request ads without showing them, and a banner that is ready is not requested
  // again.
  if (Load_Ban && !m->IsSmallBannerReady()) m->LoadSmallBanner();
  if (Load_Med_Rec && !m->IsMediumBannerReady()) m->LoadMediumBanner();
  if (Load_Int) m->LoadInterstitial();
  if (Load_Rew) m->LoadRewardedVideo();
}

void new_AD_Call::onDisable() {
  if (!MRec) return;
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->hideMediumBanner();
}

void new_AD_Call::smallBanner() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (!m) return;
  if (!m->IsSmallBannerReady()) m->LoadSmallBanner();
  m->ShowSmallBanner();
}

void new_AD_Call::mediumBanner() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (!m) return;
  if (!m->IsMediumBannerReady()) m->LoadMediumBanner();
  m->ShowMediumBanner();
}

void new_AD_Call::InT_Now() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->ShowInterstitial();
}

void new_AD_Call::MRec_Now() {
  mediumBanner();
}

void new_AD_Call::Get_Coins_Morvo() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (m && Game_Pannel) m->hideMediumBanner();
  // The load is requested six seconds before waitAD_now shows the video, which gives it time to
  // arrive.
  if (m) m->LoadRewardedVideo();
  with(*this, &new_AD_Call::Reward, [](GameObject& panel) {
    panel.setActive(true);
    if (GameObject* second = panel.child(1)) second->setActive(true);
  });
  invoke(&new_AD_Call::waitAD_now, 6);
}

void new_AD_Call::waitAD_now() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) {
    // The manager keeps the delegate after this screen may be gone: it holds a handle, not us.
    m->ShowRewardedVideo([self = Ref<new_AD_Call>(this)] {
      self.with("new_AD_Call.Chk_Coins", [](new_AD_Call& c) { c.Chk_Coins(); });
    });
  }
  // The panel closes even when there is no manager to show a video.
  setActive(*this, &new_AD_Call::Reward, false);
}

void new_AD_Call::Chk_Coins() {
  Coin = CoinBalance::doubleUp(engine().prefs());
  // Get_Coins_Morvo hid the medium banner on a Game_Pannel screen, so it is brought back with the
  // reward.
  if (!Game_Pannel) return;
  mediumBanner();
}

void new_AD_Call::tsk() {
  // The label is built from the stored balance, not from Coin, so coins paid elsewhere appear
  // within about a second; 250 reads "$ 250".
  std::string label = "$ " + std::to_string(CoinBalance::shown(engine().prefs()));
  for (std::size_t i = 0; i < All_Coin.size(); ++i)
    with(*this, &new_AD_Call::All_Coin, i, [&label](Text& text) { text.text = label; });
  invoke(&new_AD_Call::tsk, 1);
}

void new_AD_Call::bind(TypeBuilder<new_AD_Call>& t) {
  t.field("Coin", &new_AD_Call::Coin);
  t.field("All_Coin", &new_AD_Call::All_Coin);
  t.field("Bann", &new_AD_Call::Bann);
  t.field("MRec", &new_AD_Call::MRec);
  t.field("Inter", &new_AD_Call::Inter);
  t.field("Fight", &new_AD_Call::Fight);
  t.field("Shoot_Transform", &new_AD_Call::Shoot_Transform);
  t.field("Load_Ban", &new_AD_Call::Load_Ban);
  t.field("Load_Med_Rec", &new_AD_Call::Load_Med_Rec);
  t.field("Load_Int", &new_AD_Call::Load_Int);
  t.field("Load_Rew", &new_AD_Call::Load_Rew);
  t.field("Game_Pannel", &new_AD_Call::Game_Pannel);
  t.field("Reward", &new_AD_Call::Reward);
  t.op("InT_Now", &new_AD_Call::InT_Now);
  t.op("MRec_Now", &new_AD_Call::MRec_Now);
  t.op("Get_Coins_Morvo", &new_AD_Call::Get_Coins_Morvo);
  t.op("waitAD_now", &new_AD_Call::waitAD_now);
  t.op("Chk_Coins", &new_AD_Call::Chk_Coins);
  t.op("tsk", &new_AD_Call::tsk);
}

}  // namespace hh
