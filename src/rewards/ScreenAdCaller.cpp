/*
 * Asks the shared ad manager for what the flags select and keeps the balance labels fresh through
 * `tsk`, which books itself again. The paid path has three steps: Get_Coins_Morvo loads a video
 * and opens `Reward`, waitAD_now asks for the video and closes the panel, and Chk_Coins doubles
 * the balance once the reward is granted. The manager is looked up at each use and ad calls are
 * skipped without it, so labels and panel work either way.
 */
#include "rewards/ScreenAdCaller.h"

#include <string>

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "rewards/CoinBalance.h"
#include "ui/Text.h"

namespace hh {

void ScreenAdCaller::awake() {
  Instance = this;
}

void ScreenAdCaller::onEnable() {
  Coin = CoinBalance::shown(engine().prefs());
  // onDisable does not cancel `tsk`, so a call booked during an earlier opening may still be
  // pending.
  cancelInvoke(&ScreenAdCaller::tsk);  // one refresh chain, however often the screen opens
  // Runs before the manager check so that the labels are filled even when there are no ads.
  tsk();
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (!m) return;
  if (Bann) smallBanner();
  if (MRec) mediumBanner();
  if (Inter) mediumBanner();
  // Runs after the MRec and Inter lines, so the hide here wins over a rectangle they have just
  // shown. With both flags set the body runs twice.
  for (bool fight : {Fight, Shoot_Transform}) {
    if (!fight) continue;
    smallBanner();
    m->LoadInterstitial();
    m->hideMediumBanner();
  }
  // A banner that is already ready, perhaps through the calls above, is not requested again.
  if (Load_Ban && !m->IsSmallBannerReady()) m->LoadSmallBanner();
  if (Load_Med_Rec && !m->IsMediumBannerReady()) m->LoadMediumBanner();
  if (Load_Int) m->LoadInterstitial();
  if (Load_Rew) m->LoadRewardedVideo();
}

void ScreenAdCaller::onDisable() {
  // A rectangle shown for Inter alone is left up.
  if (!MRec) return;
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->hideMediumBanner();
}

void ScreenAdCaller::smallBanner() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (!m) return;
  // Loads only when none is ready; the show call follows in either case.
  if (!m->IsSmallBannerReady()) m->LoadSmallBanner();
  m->ShowSmallBanner();
}

void ScreenAdCaller::mediumBanner() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (!m) return;
  if (!m->IsMediumBannerReady()) m->LoadMediumBanner();
  m->ShowMediumBanner();
}

void ScreenAdCaller::InT_Now() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->ShowInterstitial();
}

void ScreenAdCaller::MRec_Now() {
  mediumBanner();
}

void ScreenAdCaller::Get_Coins_Morvo() {
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // The rectangle is brought back by Chk_Coins, so only a granted reward returns it on this path.
  if (m && Game_Pannel) m->hideMediumBanner();
  if (m) m->LoadRewardedVideo();
  with(*this, &ScreenAdCaller::Reward, [](GameObject& panel) {
    panel.setActive(true);
    // Children count from 0, so this is the second one; a panel without it still opens.
    if (GameObject* second = panel.child(1)) second->setActive(true);
  });
  // The delay gives the video requested above time to load while the panel is up.
  invoke(&ScreenAdCaller::waitAD_now, 6);
}

void ScreenAdCaller::waitAD_now() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) {
    // The manager keeps the delegate after this screen may be gone: it holds a handle, not us.
    m->ShowRewardedVideo([self = Ref<ScreenAdCaller>(this)] {
      self.with("new_AD_Call.Chk_Coins", [](ScreenAdCaller& c) { c.Chk_Coins(); });
    });
  }
  // Closes the panel whether or not there was a manager to ask.
  setActive(*this, &ScreenAdCaller::Reward, false);
}

void ScreenAdCaller::Chk_Coins() {
  // The labels are not written here: they show the new balance at the next `tsk`, which reads the
  // store itself.
  Coin = CoinBalance::doubleUp(engine().prefs());
  if (!Game_Pannel) return;
  mediumBanner();
}

void ScreenAdCaller::tsk() {
  // Built once for all labels, from the store rather than from `Coin`, which this method does not
  // refresh. A balance of 250 reads "$ 250".
  std::string label = "$ " + std::to_string(CoinBalance::shown(engine().prefs()));
  for (std::size_t i = 0; i < All_Coin.size(); ++i)
    with(*this, &ScreenAdCaller::All_Coin, i, [&label](Text& text) { text.text = label; });
  invoke(&ScreenAdCaller::tsk, 1);
}

void ScreenAdCaller::bind(TypeBuilder<ScreenAdCaller>& t) {
  t.field("Coin", &ScreenAdCaller::Coin);
  t.field("All_Coin", &ScreenAdCaller::All_Coin);
  t.field("Bann", &ScreenAdCaller::Bann);
  t.field("MRec", &ScreenAdCaller::MRec);
  t.field("Inter", &ScreenAdCaller::Inter);
  t.field("Fight", &ScreenAdCaller::Fight);
  t.field("Shoot_Transform", &ScreenAdCaller::Shoot_Transform);
  t.field("Load_Ban", &ScreenAdCaller::Load_Ban);
  t.field("Load_Med_Rec", &ScreenAdCaller::Load_Med_Rec);
  t.field("Load_Int", &ScreenAdCaller::Load_Int);
  t.field("Load_Rew", &ScreenAdCaller::Load_Rew);
  t.field("Game_Pannel", &ScreenAdCaller::Game_Pannel);
  t.field("Reward", &ScreenAdCaller::Reward);
  t.op("InT_Now", &ScreenAdCaller::InT_Now);
  t.op("MRec_Now", &ScreenAdCaller::MRec_Now);
  t.op("Get_Coins_Morvo", &ScreenAdCaller::Get_Coins_Morvo);
  t.op("waitAD_now", &ScreenAdCaller::waitAD_now);
  t.op("Chk_Coins", &ScreenAdCaller::Chk_Coins);
  t.op("tsk", &ScreenAdCaller::tsk);
}

}  // namespace hh
