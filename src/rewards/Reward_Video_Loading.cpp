/*
 * Fills a loading bar and, when it is full, shows a rewarded video or explains why there is none.
 * onEnable resets the state and sets the pace, and update does the rest frame by frame until
 * `check` is set. The video's delegate leads to GiveReward, which pays and reports through
 * MessagePanel. That panel has to be usable apart from this object, which is switched off as soon
 * as the outcome is settled.
 */
#include "rewards/Reward_Video_Loading.h"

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

void Reward_Video_Loading::onEnable() {
  ins = this;
  // Arms update for one more outcome; it stays armed until the bar has filled.
  check = false;
  Loading_Time = kSlowWait;
  setFill(0);
  engine().setTimeScale(1);
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // The 8 s set above remain in force here, and the message at the end is kOffline.
  if (!m) return;
  if (m->IsRewardedAdReady()) {
    Loading_Time = kShortWait;
    say(kVideoReady);
  } else if (engine().app().online()) {
    m->LoadRewardedVideo();
  } else {
    // Nothing can load while offline, so there is no reason for the long wait.
    Loading_Time = kShortWait;
    say(kOffline);
  }
}

void Reward_Video_Loading::update() {
  if (check) return;
  if (fill_ < 1) {
    // At 8 s the rate is 0.125 per second, at 0.5 s it is 2. Reading Loading_Time each frame lets
    // a change during the wait count from the next one, and the large constant stands in for a
    // division by zero.
    float rate = Loading_Time > 0 ? 1 / Loading_Time : 1e9f;
    // Measured in real time, so a paused game does not hold the bar.
    setFill(fill_ + rate * static_cast<float>(engine().time().unscaledDeltaTime));
    return;
  }
  // Set before any outcome is tried, so a later frame cannot show a second video or message in the
  // same activation.
  check = true;
  AdmobAdsManager* m = AdmobAdsManager::Instance();
  // The video may have become ready, or stopped being so, while the bar filled.
  if (m && m->IsRewardedAdReady()) {
    // The manager keeps the delegate after this panel may be gone: it holds a handle, not us.
    m->ShowRewardedVideo([self = Ref<Reward_Video_Loading>(this)] {
      self.with("Reward_Video_Loading.GiveReward", [](Reward_Video_Loading& p) { p.GiveReward(); });
    });
    gameObject().setActive(false);
    return;
  }
  say(m ? kNoVideo : kOffline);
  showMessage();
  gameObject().setActive(false);
}

void Reward_Video_Loading::GiveReward() {
  Log::debug("Reward is given");
  // Only values other than 0 reach the coin grant.
  if (rewardnumber == 0) {
    say(kHealth);
  } else {
    // The message says the coins were added: they are, before it shows.
    CoinBalance::grant(engine().prefs(), CoinBalance::kVideoReward);
    say(kCoinsAdded);
  }
  showMessage();
}

void Reward_Video_Loading::setFill(float amount) {
  // `fill_` is stored before the bar is looked up, so the wait still ends when `Bar` is missing.
  fill_ = amount < 0 ? 0 : amount > 1 ? 1 : amount;
  if (Image* bar = Bar.get()) bar->setFillAmount(fill_);
}

void Reward_Video_Loading::say(const char* message) {
  if (Text* t = Notification.get()) t->text = message;
}

void Reward_Video_Loading::showMessage() {
  if (GameObject* panel = MessagePanel.get()) panel->setActive(true);
}

void Reward_Video_Loading::bind(TypeBuilder<Reward_Video_Loading>& t) {
  t.field("rewardnumber", &Reward_Video_Loading::rewardnumber);
  t.field("Bar", &Reward_Video_Loading::Bar);
  t.field("Loading_Time", &Reward_Video_Loading::Loading_Time);
  t.field("MessagePanel", &Reward_Video_Loading::MessagePanel);
  t.field("Notification", &Reward_Video_Loading::Notification);
  t.op("GiveReward", &Reward_Video_Loading::GiveReward);
}

}  // namespace hh
