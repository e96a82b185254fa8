// The ad manager's interstitial and rewarded video: load results and display events as tables
// with their log lines, shows, the reward delegate (on the main thread), and the waiting
// panel's hook.

#include <nlohmann/json.hpp>
#include <thread>

#include "AdsManagerFixture.h"
#include "rewards/RewardVideoWaitPanel.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace hh::test {
namespace {

using FullScreenManagerTest = AdsManagerTest;

// One row of the load tables: the result name given to the network's plan, then the status and the
// exact log lines expected after the answer. Both tables run their rows one after another inside a
// single test, so each round must tear down its manager and the static state before the next row
// starts.
struct LoadCase {
  const char* result;
  AdLoadingStatus status;
  std::vector<std::string> lines;  // after the request, "E: " for error lines
};

// Runs each answer through a fresh manager and checks that the log, the static status, the loaded
// flag and the readiness query all agree; only "fill" may report ready.
TEST_F(FullScreenManagerTest, InterstitialLoadResults) {
  const LoadCase cases[] = {
      {"fill",
       AdLoadingStatus::Loaded,
       {"Interstitial ad loaded with response : response 1 from com.herdhaul.ads.CoreAdapter for "
        "u-android/interstitial"}},
      {"nofill",
       AdLoadingStatus::NoInventory,
       {"E: Interstitial ad failed to load an ad with error : code 3: No fill."}},
      {"error",
       AdLoadingStatus::NoInventory,
       {"E: Interstitial ad failed to load an ad with error : code 0: Internal error."}},
      {"null",
       AdLoadingStatus::NotLoaded,
       {"E: Unexpected error: Interstitial load event fired with null ad and null error."}},
      {"never", AdLoadingStatus::Loading, {}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.result);
    // The plan must be in place before ready(), which otherwise leaves an interstitial already
    // loaded. That held ad would block the load under test, so startup is made to end with no ad.
    configure(R"({"interstitial": {"result": "nofill"}, "appopen": {"result": "nofill"}})");
    AdmobAdsManager& m = ready();
    network.configure(nlohmann::json{{"interstitial", {{"result", c.result}}}});
    m.LoadInterstitial();
    runFor(0.5);
    EXPECT_EQ(allLines(), c.lines);
    EXPECT_EQ(MediationHandler::iAdStatus, c.status);
    EXPECT_EQ(AdmobAdsManager::Interstitial_Loaded.load(), c.status == AdLoadingStatus::Loaded);
    EXPECT_EQ(m.IsInterstitialAdReady(), c.status == AdLoadingStatus::Loaded);
    // Compared with a count taken just before, not with zero, because in the "never" row the first
    // request is still waiting.
    int unanswered = network.unansweredRequests();
    m.LoadInterstitial();
    EXPECT_EQ(network.unansweredRequests(), unanswered) << "a held or pending one blocks loads";
    // The status and the loaded flag are static and outlive the object, so destroying the manager
    // is not enough. Without resetStatics() the "fill" row would hand its Loaded status to the
    // next one.
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// Follows one interstitial from show to close. Reading the log also empties it, so each comparison
// covers just the lines since the previous read, and an extra read would break the next check.
TEST_F(FullScreenManagerTest, InterstitialShownOpenedAndClosed) {
  AdmobAdsManager& m = ready();
  ASSERT_TRUE(m.IsInterstitialAdReady());
  m.ShowInterstitial();
  EXPECT_EQ(lines(), (std::vector<std::string>{"GG >> Admob:iad:ShowCall_H_Ecpm",
                                               "GG >> Admob:iad:WillDisplay"}));
  // Both flags are set by the show call itself, before any frame has run; isAdPlaying has to wait
  // for the network's callbacks in the next frame.
  EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
  EXPECT_TRUE(AdmobAdsManager::InterstitialShowd);
  frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Interstitial ad recorded an impression.",
                                               "Interstitial ad paid 4200 USD.",
                                               "GG >> Admob:iad:Displayed"}));
  EXPECT_TRUE(AdmobAdsManager::isAdPlaying);
  // The ad counts as spent as soon as it opens, not when it closes.
  EXPECT_FALSE(AdmobAdsManager::Interstitial_Loaded);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
  m.ShowInterstitial();  // one on screen already: nothing is asked of the network
  EXPECT_EQ(lines(), std::vector<std::string>{
                         "GG >> Admob:iad:ShowCall refused: a full-screen ad is on screen"});
  // The status is NotLoaded by now, so it is not what holds this load back. A request sent here
  // would also show up in the status check two seconds after the close.
  m.LoadInterstitial();
  EXPECT_TRUE(network.screen().fullScreen) << "a load never takes the shown ad off the screen";
  // act() returns an empty string when the network accepts the action and a non-empty one when it
  // rejects it, so the assertion stops the test before later checks can mislead.
  ASSERT_EQ(network.act(AdUserAction::Click), "");
  frames(1);
  EXPECT_EQ(lines(), std::vector<std::string>{"Interstitial ad was clicked."});
  ASSERT_EQ(network.act(AdUserAction::Close), "");
  frames(1);
  EXPECT_EQ(lines(), std::vector<std::string>{"GG >> Admob:iad:Closed"});
  EXPECT_FALSE(AdmobAdsManager::isAdPlaying);
  EXPECT_FALSE(m.IsInterstitialAdReady());
  EXPECT_EQ(m.interstitial, nullptr);
  runFor(2.0);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded) << "nothing reloads";
  // Closing dropped the pointer, so this show finds no ad; only the last line is compared because
  // other lines may come before it.
  m.ShowInterstitial();
  EXPECT_EQ(lines().back(), "Interstitial in null");
}

TEST_F(FullScreenManagerTest, InterstitialThatFailsToOpenChangesNothing) {
  AdmobAdsManager& m = ready();
  m.ShowInterstitial();
  // Fail has to come before the next frame: one frame opens the ad, and the network rejects a
  // failure once the ad is open.
  ASSERT_EQ(network.act(AdUserAction::Fail), "");
  frames(1);
  EXPECT_TRUE(contains(allLines(),
                       "E: Interstitial ad failed to open full screen content with error : code 4: "
                       "The ad failed to show."));
  // The opened event is what spends the ad, and it never came, so the status is still Loaded.
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
  EXPECT_FALSE(AdmobAdsManager::isAdPlaying);
}

// The ad was loaded by ready() while online, and showing it needs no new request. Being offline
// changes just the first log line, from ShowCall_H_Ecpm to ShowCall:Offline.
TEST_F(FullScreenManagerTest, InterstitialShowsOfflineAllTheSame) {
  AdmobAdsManager& m = ready();
  setOnline(false);
  m.ShowInterstitial();
  EXPECT_EQ(lines(), (std::vector<std::string>{"GG >> Admob:iad:ShowCall:Offline",
                                               "GG >> Admob:iad:WillDisplay"}));
  EXPECT_TRUE(network.screen().fullScreen);
}

TEST_F(FullScreenManagerTest, InterstitialSwitchesStopLoadsAndShows) {
  // Pointers to the static switches let one body test each of them. The switch is turned on again
  // at the end of a round, so that the second round fails or passes on its own switch alone.
  for (bool* flag : {&GRS_AdIDs::IfUseInetstitial, &GRS_AdIDs::IfUseInterinsidegameplay}) {
    *flag = false;
    AdmobAdsManager& m = create();
    runFor(1.1);
    // NotLoaded shows that no request went out at startup: a pending one would read Loading, and
    // an answered one Loaded or NoInventory.
    EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
    m.ShowInterstitial();
    EXPECT_FALSE(contains(lines(), "GG >> Admob:iad:ShowCall_H_Ecpm"));
    *flag = true;
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// Unlike the interstitial, no video is loaded by ready(), so the plan can be set afterwards.
// "nofill" and "error" end in the same status and the same log line here, while the interstitial
// logs their different codes.
TEST_F(FullScreenManagerTest, RewardedLoadResults) {
  const LoadCase cases[] = {
      {"fill", AdLoadingStatus::Loaded, {"GG >> Admob:rad:Loaded", "RewardVideoReady"}},
      {"nofill", AdLoadingStatus::NoInventory, {"Reward video Failed to Load. No Fill"}},
      {"error", AdLoadingStatus::NoInventory, {"Reward video Failed to Load. No Fill"}},
      {"null",
       AdLoadingStatus::NotLoaded,
       {"E: Unexpected error: Rewarded load event fired with null ad and null error."}},
      {"never", AdLoadingStatus::Loading, {}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.result);
    AdmobAdsManager& m = ready();
    network.configure(nlohmann::json{{"rewarded", {{"result", c.result}}}});
    m.LoadRewardedVideo();
    // The request line and the Loading status are there before any time passes. Taking the line
    // now leaves only the answer's lines for the comparison with the row.
    EXPECT_EQ(allLines(), std::vector<std::string>{"GG >> Admob:rad:LoadRequest"});
    EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::Loading);
    runFor(0.5);
    EXPECT_EQ(allLines(), c.lines);
    EXPECT_EQ(MediationHandler::rAdStatus, c.status);
    EXPECT_EQ(m.IsRewardedAdReady(), c.status == AdLoadingStatus::Loaded);
    m.LoadRewardedVideo();
    // Held and pending videos block a new request, failed ones do not: "fill" and "never" give
    // false, "nofill", "error" and "null" give true.
    bool asksAgain =
        c.status == AdLoadingStatus::NoInventory || c.status == AdLoadingStatus::NotLoaded;
    EXPECT_EQ(contains(lines(), "GG >> Admob:rad:LoadRequest"), asksAgain);
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// Fault mended: the SDK grants the reward on its own thread, and the screens' delegates change
// the game, so the delegate is run on the main thread.
TEST_F(FullScreenManagerTest, RewardDelegateRunsOnTheMainThreadOnceTheRewardIsEarned) {
  AdmobAdsManager& m = ready();
  m.LoadRewardedVideo();
  runFor(0.5);
  lines();
  // Keeping the thread ids instead of a counter lets one comparison prove both things: a list with
  // one element means one run, and its value tells which thread ran it.
  std::vector<std::thread::id> ranOn;
  m.ShowRewardedVideo([&] { ranOn.push_back(std::this_thread::get_id()); });
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"GG >> Admob:rad:ShowCall", "GG >> Admob:rad:WillDisplay"}));
  frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Rewarded ad recorded an impression.",
                                               "Rewarded ad paid 9500 USD.",
                                               "GG >> Admob:RewardVideo :Displayed"}));
  EXPECT_TRUE(AdmobAdsManager::isAdPlaying);
  EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::NotLoaded);
  // NotLoaded alone would let a load through, as in the "null" row of the load table, so it is the
  // video on screen that stops this one.
  m.LoadRewardedVideo();
  EXPECT_EQ(lines(), std::vector<std::string>{}) << "the video on screen is kept";
  ASSERT_EQ(network.act(AdUserAction::Reward), "");
  frames(1);
  EXPECT_EQ(ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(lines(), std::vector<std::string>{"Rewarded ad granted a reward: 10 coins"});
  ASSERT_EQ(network.act(AdUserAction::Close), "");
  frames(1);
  EXPECT_EQ(lines(), std::vector<std::string>{"GG >> Admob:rad:Closed_H_Ecpm"});
  EXPECT_FALSE(AdmobAdsManager::isAdPlaying);
  EXPECT_NE(m.rewardBasedVideo, nullptr) << "the spent video stays held";
  EXPECT_FALSE(m.IsRewardedAdReady());
  // The spent video is released only by the next load, after its request line; a closed
  // interstitial, by contrast, is dropped at once.
  m.LoadRewardedVideo();
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"GG >> Admob:rad:LoadRequest", "Destroying rewarded ad."}));
  EXPECT_EQ(ranOn.size(), 1u);
}

// Ends a show in two ways that earn nothing. Both actions are sent before a frame has run, since
// Fail is accepted only while the ad has not opened.
TEST_F(FullScreenManagerTest, RewardDelegateNeverRunsWithoutAnEarnedReward) {
  struct Case {
    const char* name;
    AdUserAction action;
    const char* line;
  };
  const Case cases[] = {{"closed early", AdUserAction::Close, "GG >> Admob:rad:Closed_H_Ecpm"},
                        {"failed to open", AdUserAction::Fail, "GG >> Admob:rad:FailedToShow"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdmobAdsManager& m = ready();
    m.LoadRewardedVideo();
    runFor(0.5);
    int runs = 0;
    m.ShowRewardedVideo([&] { ++runs; });
    ASSERT_EQ(network.act(c.action), "");
    // An earned reward reaches its delegate within one frame, so two frames give a wrongly queued
    // delegate time to show itself.
    frames(2);
    EXPECT_TRUE(contains(lines(), c.line));
    EXPECT_EQ(runs, 0);
    // A rewarded video that fails to open loses its Loaded status, whereas an interstitial keeps
    // it.
    EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(AdmobAdsManager::isAdPlaying);
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// NotifyReward is filled even when no video can be shown, so the stored delegate must be replaced,
// not added to, by the next show: one reward gives first 0 and second 1.
TEST_F(FullScreenManagerTest, ShowWithoutAVideoStoresTheDelegateButALaterShowReplacesIt) {
  AdmobAdsManager& m = ready();
  int first = 0, second = 0;
  m.ShowRewardedVideo([&] { ++first; });
  EXPECT_EQ(lines(), (std::vector<std::string>{"GG >> Admob:rad:ShowCall",
                                               "Rewarded ad is not ready yet."}));
  EXPECT_TRUE(AdmobAdsManager::NotifyReward);
  m.LoadRewardedVideo();
  runFor(0.5);
  m.ShowRewardedVideo([&] { ++second; });
  frames(1);
  network.act(AdUserAction::Reward);
  frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Fault mended: a show asked for while another full-screen ad was on screen went to the
// network, which refused it, and a second rewarded show took the reward of the video on screen.
TEST_F(FullScreenManagerTest, WhileAFullScreenAdIsOnScreenNoOtherIsAskedFor) {
  AdmobAdsManager& m = ready();
  ASSERT_TRUE(m.IsInterstitialAdReady());
  // A loaded app-open ad is a precondition: it makes the silence of ShowAppOpenAd() below a
  // refusal because of the screen, not a lack of an ad.
  ASSERT_TRUE(m.appopenLoaded);
  m.LoadRewardedVideo();
  runFor(0.5);
  int first = 0, second = 0;
  m.ShowRewardedVideo([&] { ++first; });
  // True straight after the show call, with no frame run, so the guard also covers the gap before
  // the ad opens.
  EXPECT_TRUE(m.IsFullScreenAdShowing());
  lines();
  m.ShowInterstitial();
  // This refusal must come before the delegate is stored; otherwise the reward earned below would
  // go to second.
  m.ShowRewardedVideo([&] { ++second; });
  m.ShowAppOpenAd();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "GG >> Admob:iad:ShowCall refused: a full-screen ad is on screen",
                         "GG >> Admob:rad:ShowCall",
                         "GG >> Admob:rad:ShowCall refused: a full-screen ad is on screen"}));
  frames(1);
  ASSERT_EQ(network.act(AdUserAction::Reward), "");
  frames(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(m.IsInterstitialAdReady()) << "the refused interstitial is still there to show";
  ASSERT_EQ(network.act(AdUserAction::Close), "");
  frames(1);
  EXPECT_FALSE(m.IsFullScreenAdShowing());
  for (const std::string& line : allLines()) {
    EXPECT_EQ(line.rfind("E: ", 0), std::string::npos) << line;  // the network refused nothing
  }
  m.ShowInterstitial();
  EXPECT_EQ(network.screen().fullScreen->format, AdFormat::Interstitial);
}

TEST_F(FullScreenManagerTest, ButtonEventRewardOnlyLogs) {
  AdmobAdsManager& m = ready();
  m.LoadRewardedVideo();
  runFor(0.5);
  m.ShowRewardedVideoBtnEvent();
  frames(1);
  network.act(AdUserAction::Reward);
  frames(1);
  EXPECT_TRUE(contains(lines(), "Reward Successfully Given!"));
}

// Covers the manager's hook into the panel through the static ins pointer: a finished load
// shortens the wait, and the medium banner is hidden for the video and brought back afterwards.
TEST_F(FullScreenManagerTest, LoadedVideoShortensTheOpenWaitingPanel) {
  AdmobAdsManager& m = ready();
  // A panel that never came alive: only its fields take part.
  GameObject& holder = engine.createHolder();
  GameObject& message = engine.createObject("Message", &holder);
  auto& panel = engine.createObject("Panel", &holder).addComponent<RewardVideoWaitPanel>();
  panel.MessagePanel = &message;
  RewardVideoWaitPanel::ins = &panel;
  m.LoadRewardedVideo();
  runFor(0.5);
  EXPECT_EQ(panel.Loading_Time, 0.5f);
  std::vector<std::string> l = lines();
  EXPECT_TRUE(contains(l, "RewardVideoReady"));
  // This extra line appears only with a panel registered; the "fill" row of the load table, which
  // has none, ends at RewardVideoReady.
  EXPECT_TRUE(contains(l, "RewardVideoReady///"));

  m.LoadMediumBanner();
  runFor(0.5);
  m.ShowMediumBanner();
  m.ShowRewardVideo2x(true);
  EXPECT_TRUE(network.screen().banners.empty()) << "hidden for the video";
  EXPECT_TRUE(RewardVideoWaitPanel::ShowMRECAfterVideo);
  // Closing undoes all of it: the message is hidden, the flag is cleared and the banner returns to
  // its corner.
  m.CloseRewardVideoNotification();
  EXPECT_FALSE(message.activeSelf());
  EXPECT_FALSE(RewardVideoWaitPanel::ShowMRECAfterVideo);
  ASSERT_EQ(network.screen().banners.size(), 1u);
  EXPECT_EQ(network.screen().banners[0].position, AdPosition::BottomLeft);
  // The pointer is static and would go on pointing at this test's panel after the test has ended.
  RewardVideoWaitPanel::ins = nullptr;
}

}  // namespace
}  // namespace hh::test
