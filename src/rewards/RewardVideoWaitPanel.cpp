/*
 * Runs a timed wait and then acts once. onEnable picks the bar's speed from the ad state, update
 * fills the bar, and a full bar leads either to a video or to a message on the separate
 * MessagePanel. The panel switches itself off in both cases, so GiveReward may run while it is
 * inactive and must not count on update.
 */
#include "rewards/RewardVideoWaitPanel.h"

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "rewards/CoinBalance.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace hh {

namespace {
constexpr float kSlowWait = 8;
constexpr float kShortWait = 0.5f;

const char* const kCoinsAdded = "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED ";
const char* const kVideoReady = "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED \n ";
const char* const kOffline = "INTERNET CONNECTION FAILED \n PLEASE CHECK YOUR INTERNET CONNECTION";
const char* const kNoVideo = "Reward Video Not AVAILABLE  \n PLEASE TRY AGAIN ";
const char* const kHealth = "Health is refilled start your mission";
}  // namespace

void RewardVideoWaitPanel::onEnable() {
  ins = this;
  // Left true from the last activation, this would make update return before moving the bar.
  check = false;
  Loading_Time = kSlowWait;
  setFill(0);
  engine().setTimeScale(1);
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // Without a manager the slow wait still runs, and update ends it with kOffline.
  if (!m) return;
  if (m->IsRewardedAdReady()) {
    Loading_Time = kShortWait;
    say(kVideoReady);
  } else if (engine().app().online()) {
    // The slow bar gives this load time to finish; shortenWait can speed it up meanwhile.
    m->LoadRewardedVideo();
  } else {
    Loading_Time = kShortWait;
    say(kOffline);
  }
}

void RewardVideoWaitPanel::update() {
  if (check) return;
  if (fill_ < 1) {
    // The rate is worked out anew each frame, so shortenWait acts in mid-fill: half full at 8 s
    // the bar has 4 s to go, and after the change to 0.5 it has 0.25 s. A zero or negative time
    // avoids the division and fills the bar practically at once.
    float rate = Loading_Time > 0 ? 1 / Loading_Time : 1e9f;
    // Unscaled time keeps the bar moving even if the time scale is 0. The frame that fills it
    // returns too, so the outcome comes one frame later.
    setFill(fill_ + rate * static_cast<float>(engine().time().unscaledDeltaTime));
    return;
  }
  check = true;
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // Asked again because the answer may have changed since onEnable.
  if (m && m->IsRewardedAdReady()) {
    // The manager keeps the delegate after this panel may be gone: it holds a handle, not us.
    m->ShowRewardedVideo([self = Ref<RewardVideoWaitPanel>(this)] {
      self.with("Reward_Video_Loading.GiveReward", [](RewardVideoWaitPanel& p) { p.GiveReward(); });
    });
    gameObject().setActive(false);
    return;
  }
  say(m ? kNoVideo : kOffline);
  showMessage();
  gameObject().setActive(false);
}

void RewardVideoWaitPanel::GiveReward() {
  Log::debug("Reward is given");
  // Kind 0 grants no coins; any other number, negative ones included, does.
  if (rewardnumber == 0) {
    say(kHealth);
  } else {
    // The message says the coins were added: they are, before it shows.
    CoinBalance::grant(engine().prefs(), CoinBalance::kVideoReward);
    say(kCoinsAdded);
  }
  showMessage();
}

void RewardVideoWaitPanel::shortenWait() {
  Loading_Time = kShortWait;
}

bool RewardVideoWaitPanel::messageShown() const {
  const GameObject* panel = MessagePanel.get();
  // A missing panel counts as not shown.
  return panel && panel->activeInHierarchy();
}

void RewardVideoWaitPanel::closeMessage() {
  setActive(*this, &RewardVideoWaitPanel::MessagePanel, false);
}

void RewardVideoWaitPanel::setFill(float amount) {
  // The clamp lets the test in update end cleanly: 0.95 plus a step of 0.125 is stored as 1.
  fill_ = amount < 0 ? 0 : amount > 1 ? 1 : amount;
  if (Image* bar = Bar.get()) bar->setFillAmount(fill_);
}

void RewardVideoWaitPanel::say(const char* message) {
  if (Text* t = Notification.get()) t->text = message;
}

void RewardVideoWaitPanel::showMessage() {
  if (GameObject* panel = MessagePanel.get()) panel->setActive(true);
}

void RewardVideoWaitPanel::bind(TypeBuilder<RewardVideoWaitPanel>& t) {
  t.field("rewardnumber", &RewardVideoWaitPanel::rewardnumber);
  t.field("Bar", &RewardVideoWaitPanel::Bar);
  t.field("Loading_Time", &RewardVideoWaitPanel::Loading_Time);
  t.field("MessagePanel", &RewardVideoWaitPanel::MessagePanel);
  t.field("Notification", &RewardVideoWaitPanel::Notification);
  t.op("GiveReward", &RewardVideoWaitPanel::GiveReward);
}

}  // namespace hh
