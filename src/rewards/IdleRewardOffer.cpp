/*
 * Runs two timer chains: `cc` copies the stored coins into `coins`, and `Counter` adds up idle
 * seconds until it calls Get_Coins. A chain lives only as long as each step books the next one
 * with invoke. Input goes through reset, which cancels the pending Counter before task books a new
 * one, so counts do not pile up. A granted video comes back later through Chk_Coins, which pays,
 * shows the pop-up and restarts the count.
 */
#include "rewards/IdleRewardOffer.h"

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

void IdleRewardOffer::onEnable() {
  // onDisable drops a pending Coin_Off, so the pop-up can still be on from the last time.
  setActive(*this, &IdleRewardOffer::GO_Coin, false);
  cc();
}

void IdleRewardOffer::start() {
  task();
}

void IdleRewardOffer::update() {
  if (engine().input().anyInput()) reset();
}

bool IdleRewardOffer::dialogOpen() const {
  for (const ObjectRef& o : quietWhile) {
    // An object that is gone, or switched off through a parent, does not hold the count.
    if (const GameObject* g = o.get(); g && g->activeInHierarchy()) return true;
  }
  const AdmobAdsManager* m = AdmobAdsManager::Instance();
  return m && (m->IsFullScreenAdShowing() || m->IsRewardPanelOpen());
}

void IdleRewardOffer::onDisable() {
  // Drops cc, Counter and Coin_Off alike. onEnable books only cc again; Counter returns through
  // reset.
  cancelInvoke();
}

void IdleRewardOffer::cc() {
  Log::debug("Counter Coin__" + std::to_string(coins));
  coins = engine().prefs().getInt(kRewardKey);
  invoke(&IdleRewardOffer::cc, 1);
}

void IdleRewardOffer::task() {
  Time_Current = 0;
  Log::debug("Counter = Start");
  invoke(&IdleRewardOffer::Counter, 1);
}

void IdleRewardOffer::reset() {
  // Only Counter is cancelled: losing cc would freeze `coins`, and losing Coin_Off would leave the
  // pop-up showing.
  cancelInvoke(&IdleRewardOffer::Counter);
  Log::debug("Counter = Reset");
  task();
}

void IdleRewardOffer::Counter() {
  if (dialogOpen()) {
    // The chain keeps ticking while blocked, but seconds already counted are lost: 10 of 15 before
    // a dialog means a full 15 after it closes.
    Time_Current = 0;
    return invoke(&IdleRewardOffer::Counter, 1);
  }
  Time_Current += 1;
  Log::debug("Counter = " + seconds(Time_Current) + " seconds");
  // With a limit of 15, ticks 1 to 14 book another and the 15th makes the offer. Nothing is booked
  // after that, so the count rests until input or a reward calls reset.
  if (Time_Current < Time_MaxT) return invoke(&IdleRewardOffer::Counter, 1);
  Log::debug("Counter = Done");
  Get_Coins();
}

void IdleRewardOffer::Get_Coins() {
  Log::debug("Counter = AD Call");
  Preferences& prefs = engine().prefs();
  // Cleared first, or a 1 left by an earlier offer would hold back the interstitial below.
  prefs.setInt(kLoadRewardKey, 0);
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  if (m) {
    // The manager keeps the delegate after this screen may be gone: it holds a handle, not us.
    m->ShowRewardedVideo([self = Ref<IdleRewardOffer>(this)] {
      self.with("dnt_Touch_AD.Chk_Coins", [](IdleRewardOffer& d) { d.Chk_Coins(); });
    });
    // A video on screen (ours, or another full-screen ad) leaves no room for the interstitial.
    if (m->IsFullScreenAdShowing()) prefs.setInt(kLoadRewardKey, 1);
  }
  if (prefs.getInt(kLoadRewardKey) != 0) return;
  if (m) m->ShowInterstitial();
  Log::debug("Counter = Int AD");
}

void IdleRewardOffer::Chk_Coins() {
  Log::debug("Counter = Reward AD");
  Preferences& prefs = engine().prefs();
  // Adds to the stored value rather than to `coins`, which may be up to a second old.
  coins = CoinCount::plus(prefs.getInt(kRewardKey), kIdleReward);
  prefs.setInt(kRewardKey, coins);
  reset();
  setActive(*this, &IdleRewardOffer::GO_Coin, true);
  invoke(&IdleRewardOffer::Coin_Off, 2);
}

void IdleRewardOffer::Coin_Off() {
  setActive(*this, &IdleRewardOffer::GO_Coin, false);
}

void IdleRewardOffer::bind(TypeBuilder<IdleRewardOffer>& t) {
  t.field("Time_Current", &IdleRewardOffer::Time_Current);
  t.field("Time_MaxT", &IdleRewardOffer::Time_MaxT);
  t.field("coins", &IdleRewardOffer::coins);
  t.field("GO_Coin", &IdleRewardOffer::GO_Coin);
  t.field("quietWhile", &IdleRewardOffer::quietWhile);
  t.op("cc", &IdleRewardOffer::cc);
  t.op("task", &IdleRewardOffer::task);
  t.op("Counter", &IdleRewardOffer::Counter);
  t.op("Get_Coins", &IdleRewardOffer::Get_Coins);
  t.op("Chk_Coins", &IdleRewardOffer::Chk_Coins);
  t.op("Coin_Off", &IdleRewardOffer::Coin_Off);
}

}  // namespace hh
