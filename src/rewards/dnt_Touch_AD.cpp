/*
 * Counts seconds without input and, at Time_MaxT, asks for a rewarded video, or for an
 * interstitial when no full-screen ad came up. Counter schedules its own next tick, and input
 * restarts the count through reset. The video's callback reaches Chk_Coins, which pays the reward
 * and starts the count again. A second chain, cc, copies the stored balance into coins once a
 * second.
 */
#include "rewards/dnt_Touch_AD.h"

#include <sstream>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "rewards/CoinBalance.h"
#include "rewards/CoinCount.h"

namespace hh {

namespace {
const char* const kRewardKey = CoinBalance::kIdleRewardKey;
const char* const kLoadRewardKey = "LoadReward";
constexpr int kIdleReward = 100;

// Shortest form of a counter value: 3 → "3", 2.5 → "2.5".
std::string seconds(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

void dnt_Touch_AD::onEnable() {
  // onDisable also cancels a pending Coin_Off, so the coin object may still be showing when the
  // screen comes back.
  setActive(*this, &dnt_Touch_AD::GO_Coin, false);
  cc();
}

void dnt_Touch_AD::start() {
  task();
}

void dnt_Touch_AD::update() {
  if (engine().input().anyInput()) reset();
}

bool dnt_Touch_AD::dialogOpen() const {
  // A reference whose object is gone counts as closed, and so does a missing ad manager.
  for (const ObjectRef& o : quietWhile) {
    if (const GameObject* g = o.get(); g && g->activeInHierarchy()) return true;
  }
  const AdmobAdsManager* m = AdmobAdsManager::Instance();
  return m && (m->IsFullScreenAdShowing() || m->IsRewardPanelOpen());
}

void dnt_Touch_AD::onDisable() {
  cancelInvoke();
}

void dnt_Touch_AD::cc() {
  Log::debug("Counter Coin__" + std::to_string(coins));
  coins = engine().prefs().getInt(kRewardKey);
  invoke(&dnt_Touch_AD::cc, 1);
}

void dnt_Touch_AD::task() {
  Time_Current = 0;
  Log::debug("Counter = Start");
  invoke(&dnt_Touch_AD::Counter, 1);
}

void dnt_Touch_AD::reset() {
  // The pending tick must go first, or task would start a second chain beside it and the count
  // would run twice as fast.
  cancelInvoke(&dnt_Touch_AD::Counter);
  Log::debug("Counter = Reset");
  task();
}

void dnt_Touch_AD::Counter() {
  if (dialogOpen()) {
    // The count is put back to zero, not paused, so the full Time_MaxT has to pass again once the
    // dialog closes.
    Time_Current = 0;
    return invoke(&dnt_Touch_AD::Counter, 1);
  }
  Time_Current += 1;
  Log::debug("Counter = " + seconds(Time_Current) + " seconds");
  // With Time_MaxT at 3, the ticks give 1, 2 and 3, and the third goes on to Get_Coins with no
  // further tick scheduled.
  if (Time_Current < Time_MaxT) return invoke(&dnt_Touch_AD::Counter, 1);
  Log::debug("Counter = Done");
  Get_Coins();
}

void dnt_Touch_AD::Get_Coins() {
  Log::debug("Counter = AD Call");
  Preferences& prefs = engine().prefs();
  prefs.setInt(kLoadRewardKey, 0);
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (m) {
    // The manager keeps the delegate after this screen may be gone: it holds a handle, not us.
    m->ShowRewardedVideo([self = Ref<dnt_Touch_AD>(this)] {
      self.with("dnt_Touch_AD.Chk_Coins", [](dnt_Touch_AD& d) { d.Chk_Coins(); });
    });
    // A video on screen (ours, or another full-screen ad) leaves no room for the interstitial.
    if (m->IsFullScreenAdShowing()) prefs.setInt(kLoadRewardKey, 1);
  }
  if (prefs.getInt(kLoadRewardKey) != 0) return;
  if (m) m->ShowInterstitial();
  Log::debug("Counter = Int AD");
}

void dnt_Touch_AD::Chk_Coins() {
  Log::debug("Counter = Reward AD");
  Preferences& prefs = engine().prefs();
  // Adds to the stored balance, since the coins field can lag behind it by up to a second.
  coins = CoinCount::plus(prefs.getInt(kRewardKey), kIdleReward);
  prefs.setInt(kRewardKey, coins);
  reset();
  setActive(*this, &dnt_Touch_AD::GO_Coin, true);
  invoke(&dnt_Touch_AD::Coin_Off, 2);
}

void dnt_Touch_AD::Coin_Off() {
  setActive(*this, &dnt_Touch_AD::GO_Coin, false);
}

void dnt_Touch_AD::bind(TypeBuilder<dnt_Touch_AD>& t) {
  t.field("Time_Current", &dnt_Touch_AD::Time_Current);
  t.field("Time_MaxT", &dnt_Touch_AD::Time_MaxT);
  t.field("coins", &dnt_Touch_AD::coins);
  t.field("GO_Coin", &dnt_Touch_AD::GO_Coin);
  t.field("quietWhile", &dnt_Touch_AD::quietWhile);
  t.op("cc", &dnt_Touch_AD::cc);
  t.op("task", &dnt_Touch_AD::task);
  t.op("Counter", &dnt_Touch_AD::Counter);
  t.op("Get_Coins", &dnt_Touch_AD::Get_Coins);
  t.op("Chk_Coins", &dnt_Touch_AD::Chk_Coins);
  t.op("Coin_Off", &dnt_Touch_AD::Coin_Off);
}

}  // namespace hh
