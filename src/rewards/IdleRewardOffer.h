#pragma once
// The idle reward: after `Time_MaxT` seconds without a touch or a click it asks for a rewarded
// video, or for an interstitial when no video went on screen ("LoadReward" is 1 when one did,
// 0 when not); a granted reward adds 100 to "TotalCoins" and shows the coin pop-up for 2 s. Any
// input at all (a key, the pad, a click, a touch) starts the count again, and while a dialog
// is up (any object of `quietWhile` active, the ad manager's reward panel or a full-screen ad)
// the count stays at 0, so no video interrupts a player who is reading or choosing.
//
// The count starts on the first frame and again after every reset; a screen that was closed and
// opened again stays quiet until the next touch.

#include "core/Behaviour.h"
#include "core/Handle.h"

#include <vector>

namespace hh {

class IdleRewardOffer : public Behaviour {
 public:
  float Time_Current = 0;             // seconds since the last touch
  float Time_MaxT = 15;               // idle seconds before the offer
  int coins = 0;                      // mirror of "TotalCoins", refreshed once a second
  ObjectRef GO_Coin;                  // the coin pop-up
  std::vector<ObjectRef> quietWhile;  // dialogs and screens that hold the count at 0

  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

  void cc();       // refreshes `coins`; repeats every second
  void task();     // starts the idle count
  void Counter();  // one idle second
  void Get_Coins();
  // Reward delegate of the idle video.
  void Chk_Coins();
  void Coin_Off();  // hides the pop-up

  static void bind(TypeBuilder<IdleRewardOffer>& t);

 private:
  void reset();
  bool dialogOpen() const;
};

}  // namespace hh
