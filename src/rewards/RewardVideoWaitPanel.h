#pragma once
// The rewarded-video waiting panel. Each activation fills `Bar` over `Loading_Time` real seconds
// (8, or 0.5 when a video is already there or the device is offline), then shows the video with
// GiveReward as its reward, or puts up `MessagePanel` with the reason there is none.
//
// The ad manager opens it (ShowRewardVideo2x), shortens the wait once a video has loaded
// (RewardAdReadytoShow sets Loading_Time of `ins` to 0.5) and closes its message
// (CloseRewardVideoNotification).

#include "ads/RewardWait.h"
#include "core/Handle.h"

namespace hh {

class Image;
class Text;

// The panel opened last is `ins` (RewardWait), set at each activation.
class RewardVideoWaitPanel : public RewardWait {
 public:
  int rewardnumber = 1;    // 0: the reward refills health; any other value: coins
  Ref<Image> Bar;          // loading bar, fill 0..1
  float Loading_Time = 8;  // real seconds the bar takes to fill
  ObjectRef MessagePanel;  // shows the outcome message
  Ref<Text> Notification;  // the outcome message

  void onEnable() override;
  void update() override;

  // Reward delegate of the video this panel shows: shows the message panel, with the health
  // refill (rewardnumber 0) or with CoinBalance::kVideoReward coins added to the balance.
  void GiveReward();

  void shortenWait() override;
  bool messageShown() const override;
  void closeMessage() override;

  static void bind(TypeBuilder<RewardVideoWaitPanel>& t);

 private:
  void setFill(float amount);
  void say(const char* message);
  void showMessage();

  bool check = false;  // the panel has acted; the bar stops
  float fill_ = 0;     // the bar's progress, kept here too so a panel without a bar ends
};

}  // namespace hh
