#pragma once
// A screen's ad caller and "$ " coin counter. On activation it shows and preloads the ads its
// flags ask for; its get-coins button opens the reward panel, asks for a rewarded video 6 s
// later, and a granted reward doubles the balance (CoinBalance: the doubling goes into
// "total_coin"). Every label of `All_Coin` shows the balance, refreshed once a second.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class ScreenAdCaller : public Behaviour {
 public:
  static inline Ref<ScreenAdCaller> Instance;  // set on creation; missing once its object is gone

  int Coin = 0;                     // mirror of the balance shown (CoinBalance::shown)
  std::vector<Ref<Text>> All_Coin;  // every label that shows the balance
  bool Bann = false;                // small banner on activation
  bool MRec = false;                // medium rectangle on activation, hidden on deactivation
  bool Inter = false;               // medium rectangle on activation (not an interstitial)
  bool Fight = false;               // small banner, interstitial load, rectangle hidden
  bool Shoot_Transform = false;     // the same as Fight
  bool Load_Ban = false;            // preloads on activation
  bool Load_Med_Rec = false;
  bool Load_Int = false;
  bool Load_Rew = false;
  bool Game_Pannel = false;  // in-game panel: the rectangle steps aside for the video
  ObjectRef Reward;          // the reward waiting panel; its second child opens with it

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  void InT_Now();
  void MRec_Now();
  void Get_Coins_Morvo();
  void waitAD_now();
  // Reward delegate of the video asked for by waitAD_now.
  void Chk_Coins();
  // Writes the balance into every label and schedules itself again after 1 s.
  void tsk();

  static void bind(TypeBuilder<ScreenAdCaller>& t);

 private:
  void smallBanner();
  void mediumBanner();
};

}  // namespace hh
