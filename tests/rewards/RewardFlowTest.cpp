// The rewarded-coin flows against the real ad manager on the simulated network: the waiting
// panel's outcomes and messages, the idle reward, the doubling reward, and reward delegates
// that outlive the screen that asked for the video.

#include <functional>
#include <utility>
#include <vector>

#include "RewardFixture.h"
#include "rewards/CoinBalance.h"
#include "rewards/IdleRewardOffer.h"
#include "rewards/ScreenAdCaller.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

const char* const kReadyText = "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED \n ";
const char* const kAddedText = "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED ";
const char* const kOfflineText =
    "INTERNET CONNECTION FAILED \n PLEASE CHECK YOUR INTERNET CONNECTION";
const char* const kNoVideoText = "Reward Video Not AVAILABLE  \n PLEASE TRY AGAIN ";

const char* const kWaitingScene = R"({ "objects": [
  { "name": "Shop", "children": [
    { "name": "Waiting", "active": false,
      "components": [{ "type": "Reward_Video_Loading", "Bar": "Shop/Waiting/Bar",
                       "MessagePanel": "Shop/Message", "Notification": "Shop/Message/Text" }],
      "children": [{ "name": "Bar", "components": [{ "type": "Image", "fillAmount": 0 }] }] },
    { "name": "Message", "active": false,
      "children": [{ "name": "Text", "components": [{ "type": "Text", "text": "" }] }] } ] } ] })";

class RewardWaitingPanelTest : public RewardAdTest {
 protected:
  void open() {
    load(kWaitingScene);
    engine.setTimeScale(0);  // opened from a paused level
    at("Shop/Waiting").setActive(true);
  }
  std::string message() { return component<Text>("Shop/Message/Text").text; }
  bool waiting() { return at("Shop/Waiting").activeSelf(); }
  bool messageShown() { return at("Shop/Message").activeSelf(); }
};

struct WaitingCase {
  const char* name;
  bool manager, preload, online;
  double rewardedLatency;
  const char* atOpen;             // the message as the panel opens
  double stillWaitingAt, doneBy;  // seconds after opening
  bool video;
  const char* atEnd;
};

class RewardWaitingOutcome : public RewardWaitingPanelTest,
                             public testing::WithParamInterface<WaitingCase> {};

TEST_P(RewardWaitingOutcome, EndsWithItsMessageOrTheVideo) {
  const WaitingCase& c = GetParam();
  configure(
      ("{\"rewarded\":{\"result\":\"fill\",\"latency\":" + std::to_string(c.rewardedLatency) + "}}")
          .c_str());
  if (c.manager) {
    AdmobAdsManager& m = startManager();
    if (c.preload) {
      m.LoadRewardedVideo();
      runFor(1);
      ASSERT_TRUE(m.IsRewardedAdReady());
    }
  }
  setOnline(c.online);
  open();
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(message(), c.atOpen);
  runFor(c.stillWaitingAt);
  EXPECT_TRUE(waiting());
  float fill = component<Image>("Shop/Waiting/Bar").fillAmount();
  EXPECT_GT(fill, 0);
  EXPECT_LT(fill, 1);
  runFor(c.doneBy - c.stillWaitingAt);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(fullScreen(), c.video ? "rewarded" : "");
  EXPECT_EQ(messageShown(), !c.video);
  EXPECT_EQ(message(), c.atEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardWaitingOutcome,
    testing::Values(
        WaitingCase{"ready", true, true, true, 0.5, kReadyText, 0.2, 1.0, true, kReadyText},
        WaitingCase{"loadsWhileWaiting", true, false, true, 2, "", 1.5, 3.5, true, ""},
        WaitingCase{"slowLoad", true, false, true, 60, "", 7, 8.5, false, kNoVideoText},
        // The offline text written at opening is replaced before the message shows.
        WaitingCase{"offline", true, false, false, 0.5, kOfflineText, 0.2, 1.0, false,
                    kNoVideoText},
        WaitingCase{"noAdManager", false, false, true, 0.5, "", 7, 8.5, false, kOfflineText}),
    [](const testing::TestParamInfo<WaitingCase>& i) { return std::string(i.param.name); });

// Fault mended: the coins message said "COINS HAS BEEN ADDED" and no coin counter moved. The
// coins are now added to the balance ("total_coin") before the message shows.
TEST_F(RewardWaitingPanelTest, TheGrantedRewardShowsItsMessageForCoinsOrHealth) {
  AdmobAdsManager& m = startManager();
  load(kWaitingScene);
  engine.prefs().setInt("Total_Coins", 3);
  struct Case {
    int rewardnumber;
    int screenCoins;  // "total_coin" afterwards
  };
  for (Case c : {Case{1, 100}, Case{0, 100}, Case{2, 200}}) {
    int rewardnumber = c.rewardnumber;
    SCOPED_TRACE(rewardnumber);
    m.LoadRewardedVideo();
    runFor(1);
    component<RewardVideoWaitPanel>("Shop/Waiting").rewardnumber = rewardnumber;
    at("Shop/Waiting").setActive(true);
    runFor(1);
    ASSERT_EQ(fullScreen(), "rewarded");
    lines("");
    act(AdUserAction::Reward);
    EXPECT_EQ(lines("Reward is given").size(), 1u);
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(message(), rewardnumber == 0 ? "Health is refilled start your mission" : kAddedText);
    act(AdUserAction::Close);
    // The ad manager closes the message; the coins stay in the balance, a health refill pays
    // none.
    m.CloseRewardVideoNotification();
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(prefInt("total_coin"), c.screenCoins);
    EXPECT_EQ(CoinBalance::shown(engine.prefs()), 3 + c.screenCoins);
    EXPECT_EQ(prefInt("Total_Coins"), 3);
    EXPECT_EQ(prefInt("TotalCoins"), 0);
  }
}

// --- the idle reward ---

const char* const kIdleScene = R"({ "objects": [
  { "name": "Menu", "components": [{ "type": "dnt_Touch_AD", "GO_Coin": "Menu/CoinPopup" }],
    "children": [{ "name": "CoinPopup" }] } ] })";

class IdleRewardTest : public RewardAdTest {
 protected:
  IdleRewardOffer& idle() { return component<IdleRewardOffer>("Menu"); }
  bool popup() { return at("Menu/CoinPopup").activeSelf(); }
};

TEST_F(IdleRewardTest, FifteenIdleSecondsBringTheVideoAndItsRewardAddsAHundred) {
  AdmobAdsManager& m = startManager();
  m.LoadRewardedVideo();
  runFor(1);
  engine.prefs().setInt("TotalCoins", 40);
  load(kIdleScene);
  EXPECT_FALSE(popup());
  runFor(14.5);
  EXPECT_EQ(idle().Time_Current, 14);
  EXPECT_EQ(fullScreen(), "");
  lines("");
  runFor(1);
  EXPECT_EQ(fullScreen(), "rewarded");
  // Fault mended: an interstitial used to be asked for on top of the video, and refused.
  std::vector<std::string> counter, interstitial;
  for (const std::string& l : lines("")) {
    if (l.rfind("Counter = ", 0) == 0) counter.push_back(l);
    if (l.find(":iad:") != std::string::npos) interstitial.push_back(l);
  }
  EXPECT_EQ(counter, (std::vector<std::string>{"Counter = 15 seconds", "Counter = Done",
                                               "Counter = AD Call"}));
  EXPECT_TRUE(interstitial.empty());
  EXPECT_EQ(prefInt("LoadReward"), 1);
  EXPECT_EQ(prefInt("TotalCoins"), 40);

  act(AdUserAction::Reward);
  EXPECT_EQ(prefInt("TotalCoins"), 140);
  EXPECT_EQ(idle().coins, 140);
  EXPECT_TRUE(popup());
  EXPECT_EQ(idle().Time_Current, 0);
  act(AdUserAction::Close);  // the count stays at 0 while the video is on screen
  runFor(2.1);
  EXPECT_FALSE(popup());
  EXPECT_EQ(idle().Time_Current, 2);
  for (const char* key : {"Total_Coins", "total_coin"})
    EXPECT_EQ(prefInt(key), 0) << key;
}

TEST_F(IdleRewardTest, WithNoVideoReadyTheInterstitialComesAndNoCoins) {
  configure(R"({"rewarded":{"result":"nofill","latency":0.5}})");
  AdmobAdsManager& m = startManager();
  m.LoadRewardedVideo();
  runFor(1);
  ASSERT_TRUE(m.IsInterstitialAdReady());  // the manager's own first request
  load(kIdleScene);
  runFor(15.5);
  EXPECT_EQ(fullScreen(), "interstitial");
  EXPECT_EQ(prefInt("LoadReward"), 0);
  act(AdUserAction::Close);
  EXPECT_EQ(prefInt("TotalCoins"), 0);
}

TEST_F(IdleRewardTest, AFingerOnTheScreenOrAClickKeepsTheCountAtZero) {
  startManager();
  load(kIdleScene);
  // A finger held for 20 seconds.
  engine.input().setTouchCount(1);
  runFor(20);
  EXPECT_EQ(idle().Time_Current, 0);
  EXPECT_TRUE(lines("Counter = Done").empty());
  engine.input().setTouchCount(0);
  runFor(10.5);
  EXPECT_EQ(idle().Time_Current, 10);
  // A click starts the count over; a button held down does not keep resetting it.
  engine.input().setMouseButton(true);
  frames(1);
  EXPECT_EQ(idle().Time_Current, 0);
  runFor(5.5);
  EXPECT_EQ(idle().Time_Current, 5);
  engine.input().setMouseButton(false);
  runFor(10);
  EXPECT_EQ(lines("Counter = Done").size(), 1u);
}

// Fault mended: only a touch or a click restarted the count, so a player using the keys or a
// pad got a video every 15 s, even inside the settings screen.
TEST_F(IdleRewardTest, AnyInputRestartsTheCountAndAnOpenDialogHoldsIt) {
  startManager();
  load(R"({ "objects": [
    { "name": "Menu", "components": [{ "type": "dnt_Touch_AD", "GO_Coin": "Menu/CoinPopup",
                                       "quietWhile": ["Menu/Settings", "Menu/Exit"] }],
      "children": [{ "name": "CoinPopup" }, { "name": "Settings", "active": false },
                   { "name": "Exit", "active": false }] } ] })");
  const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
      {"a key", [&] { engine.input().pressKey("Down"); }},
      {"a pad's stick", [&] { engine.input().setAxis("GamepadVertical", -1); }},
      {"a pad button", [&] { engine.input().noteInput(); }},
  };
  for (const auto& [what, give] : inputs) {
    runFor(10.5);
    ASSERT_EQ(idle().Time_Current, 10) << what;
    give();
    frames(1);
    EXPECT_EQ(idle().Time_Current, 0) << what;
  }
  for (const char* dialog : {"Menu/Settings", "Menu/Exit"}) {
    at(dialog).setActive(true);
    runFor(40);
    EXPECT_EQ(idle().Time_Current, 0) << dialog << " open";
    EXPECT_TRUE(lines("Counter = Done").empty()) << dialog << " open";
    at(dialog).setActive(false);
  }
  runFor(15.5);
  EXPECT_EQ(lines("Counter = Done").size(), 1u) << "closed, the count runs again";
}

TEST_F(IdleRewardTest, ARewardEarnedAfterTheScreenWentAwayChangesNothing) {
  AdmobAdsManager& m = startManager();
  m.LoadRewardedVideo();
  runFor(1);
  load(kIdleScene);
  runFor(15.5);
  ASSERT_EQ(fullScreen(), "rewarded");
  engine.destroy(at("Menu"));
  frames(1);
  act(AdUserAction::Reward);
  act(AdUserAction::Close);
  EXPECT_EQ(prefInt("TotalCoins"), 0);
  EXPECT_EQ(lines("dnt_Touch_AD.Chk_Coins").size(), 1u);  // one line for the missing screen
}

// --- the doubling reward ---

const char* const kShopScene = R"({ "objects": [
  { "name": "Shop",
    "components": [{ "type": "new_AD_Call", "All_Coin": ["Shop/Coins", "Shop/Top/Coins"],
                     "Reward": "Shop/Reward", "Game_Pannel": true }],
    "children": [
      { "name": "Coins", "components": [{ "type": "Text" }] },
      { "name": "Top", "children": [{ "name": "Coins", "components": [{ "type": "Text" }] }] },
      { "name": "Reward", "active": false,
        "children": [{ "name": "Title" }, { "name": "Spinner", "active": false }] } ] } ] })";

// The balance shown is every coin granted: picked up ("Total_Coins"), idle rewards
// ("TotalCoins") and the screens' rewards ("total_coin"). Fault mended: only "total_coin" was
// shown and doubled, so picked-up and idle coins never reached the "$" balance.
TEST_F(RewardAdTest, TheDoublingRewardDoublesTheBalanceAndZeroStaysZero) {
  startManager();
  load(kShopScene);
  auto& shop = component<ScreenAdCaller>("Shop");
  struct Case {
    int pickedUp, idle, screen;
  };
  for (Case c : {Case{0, 0, 0}, Case{0, 0, 25}, Case{3, 100, 25}}) {
    int balance = c.pickedUp + c.idle + c.screen;
    SCOPED_TRACE(balance);
    engine.prefs().setInt("Total_Coins", c.pickedUp);
    engine.prefs().setInt("TotalCoins", c.idle);
    engine.prefs().setInt("total_coin", c.screen);
    at("Shop").setActive(false);
    at("Shop").setActive(true);
    EXPECT_EQ(component<Text>("Shop/Top/Coins").text, "$ " + std::to_string(balance));
    EXPECT_EQ(shop.Coin, balance);

    shop.Get_Coins_Morvo();
    EXPECT_TRUE(at("Shop/Reward").activeSelf());
    EXPECT_TRUE(at("Shop/Reward/Spinner").activeSelf());
    EXPECT_FALSE(AdmobAdsManager::isMRecShowing);  // stepped aside for the video
    runFor(6.1);
    EXPECT_FALSE(at("Shop/Reward").activeSelf());
    ASSERT_EQ(fullScreen(), "rewarded");
    act(AdUserAction::Reward);
    EXPECT_EQ(prefInt("total_coin"), c.screen + balance);
    EXPECT_EQ(shop.Coin, 2 * balance);
    EXPECT_TRUE(AdmobAdsManager::isMRecShowing);  // back after the reward
    act(AdUserAction::Close);
    runFor(1.1);
    std::string after = "$ " + std::to_string(2 * balance);
    EXPECT_EQ(component<Text>("Shop/Coins").text, after);
    EXPECT_EQ(component<Text>("Shop/Top/Coins").text, after);
    EXPECT_EQ(prefInt("Total_Coins"), c.pickedUp);
    EXPECT_EQ(prefInt("TotalCoins"), c.idle);
  }
}

struct FlagsCase {
  const char* name;
  const char* flags;
  bool small, mrec, mrecAfterClose;
};

class CoinScreenFlags : public RewardAdTest, public testing::WithParamInterface<FlagsCase> {};

TEST_P(CoinScreenFlags, DecideTheBannersOnOpeningAndClosing) {
  const FlagsCase& c = GetParam();
  startManager();
  load(std::string(R"({ "objects": [{ "name": "Screen", "components": [
    { "type": "new_AD_Call", )") +
       c.flags + "}]}]}");
  EXPECT_EQ(AdmobAdsManager::isSmallBannerShowing, c.small);
  EXPECT_EQ(AdmobAdsManager::isMRecShowing, c.mrec);
  at("Screen").setActive(false);
  EXPECT_EQ(AdmobAdsManager::isMRecShowing, c.mrecAfterClose);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CoinScreenFlags,
    testing::Values(FlagsCase{"Bann", R"("Bann": true)", true, false, false},
                    FlagsCase{"MRec", R"("MRec": true)", false, true, false},
                    // Only MRec hides the rectangle again when the screen closes.
                    FlagsCase{"Inter", R"("Inter": true)", false, true, true},
                    FlagsCase{"Fight", R"("MRec": true, "Fight": true)", true, false, false},
                    FlagsCase{"Shoot", R"("Inter": true, "Shoot_Transform": true)", true, false,
                              false}),
    [](const testing::TestParamInfo<FlagsCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hh::test
