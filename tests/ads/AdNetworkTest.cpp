// The advertising SDK stand-in: answers per format, latency on the simulated clock, callbacks
// on the network's own thread in a fixed order, initialization, the player's actions on
// full-screen ads, what is on screen, and configuration.

#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "scene/JsonText.h"
#include "scene/Settings.h"

namespace hh::test {
namespace {

using json = nlohmann::json;

// Adds nothing to the shared fixture but a suite name. The tests follow one pattern: set a plan,
// load into the fixture's ad slots, run frames of 1/60 s, then compare the callback log with an
// exact list. No time passes between frames() calls, so what is checked before the next frame is
// what the network does at once, and the rest is what its callbacks deliver.
class AdNetworkTest : public AdNetworkFixture {};

TEST_F(AdNetworkTest, EveryFormatAnswersAsItsPlanSays) {
  struct Case {
    const char* result;
    const char* fullScreen;  // what a full-screen load callback gets
    const char* banner;      // what a banner view reports
  };
  const Case cases[] = {
      {"fill", "ad", "loaded"},
      {"nofill", "error 3", "failed 3"},
      {"error", "error 0", "failed 0"},
      {"null", "neither", "failed without error"},
  };
  // Crosses each result with each format. "nofill", for example, must reach an interstitial's load
  // callback as "error 3" and a banner view as "failed 3".
  for (const Case& c : cases) {
    for (AdFormat format : kAllAdFormats) {
      SCOPED_TRACE(std::string(adFormatName(format)) + " " + c.result);
      std::string name(adFormatName(format));
      network.configure(json{{name, {{"result", c.result}, {"latency", 0.1}}}});
      loadFormat(format);
      // Six frames of 1/60 s are exactly the 0.1 s latency, so an answer even one frame late would
      // be missing from the log.
      frames(6);
      bool isBanner = format == AdFormat::Banner || format == AdFormat::MediumRectangle;
      EXPECT_EQ(log.take(), std::vector<std::string>{isBanner ? c.banner : c.fullScreen});
    }
  }
}

// The expected frame is latency times 60: 0.5 s gives 30 and 1.25 s gives 75. Zero latency still
// gives 1, as an answer never comes inside the load call. The last row stops scaled time and
// expects no change.
TEST_F(AdNetworkTest, AnswersArriveWhenTheirLatencyHasPassedOnTheUnscaledClock) {
  struct Case {
    double latency;
    int frame;  // the frame (1/60 s each) in which the answer arrives
    float timeScale;
  };
  const Case cases[] = {{0, 1, 1}, {0.5, 30, 1}, {1.25, 75, 1}, {0.5, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("latency " + std::to_string(c.latency) + ", time scale " +
                 std::to_string(c.timeScale));
    engine.setTimeScale(c.timeScale);
    network.configure(json{{"interstitial", {{"latency", c.latency}}}});
    // The engine's frame count runs on through the rows, so arrival is measured from the frame of
    // the request.
    auto asked = static_cast<int>(engine.time().frame);
    int arrived = 0;
    InterstitialAd::load(
        "unit", {}, [&](auto, auto) { arrived = static_cast<int>(engine.time().frame) - asked; });
    // Ten spare frames let a late answer record its real frame, which makes a failure readable;
    // arrived stays 0 only if no answer came or it came within the call.
    frames(c.frame + 10);
    EXPECT_EQ(arrived, c.frame);
  }
}

TEST_F(AdNetworkTest, NeverMeansNoAnswerAtAll) {
  configure(R"({"interstitial": {"result": "never"}, "banner": {"result": "never"},
                "init": {"result": "never"}})");
  load(interstitial);
  loadFormat(AdFormat::Banner);
  network.initialize([this](const AdapterStatusMap&) { log.add("initialized"); });
  // Ten simulated seconds, far beyond the default half-second latency, so a merely slow answer
  // would be caught.
  frames(600);
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(network.unansweredRequests(), 3);
  EXPECT_FALSE(network.initialized());
}

// The plans are left alone, so the code 2 comes from the lost connection and not from a configured
// result.
TEST_F(AdNetworkTest, RequestsWhileOfflineFailWithANetworkError) {
  engine.app().setReachability(NetworkReachability::NotReachable);
  load(rewarded);
  loadFormat(AdFormat::MediumRectangle);
  frames(30);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"error 2", "failed 2"}));
}

// Banner, rewarded and initialization are all due at 0.5 s and so keep the order of their
// requests; the interstitial was asked for first but is due at 1.0 s and comes last. Sorting by
// request alone would put an "ad" at the front of the list.
TEST_F(AdNetworkTest, CallbacksRunOnTheNetworkThreadInDueThenRequestOrder) {
  configure(R"({"interstitial": {"latency": 1.0}, "banner": {"latency": 0.5},
                "rewarded": {"latency": 0.5}, "init": {"latency": 0.5}})");
  load(interstitial, "first asked, last due");
  loadFormat(AdFormat::Banner);
  load(rewarded);
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id dispatched;
  network.initialize([&](const AdapterStatusMap&) {
    log.add("initialized");
    // Called from the network's thread; the inner lambda notes where it really runs, which the
    // check after these 30 frames compares with the test's own thread.
    network.runOnMainThread([&] { dispatched = std::this_thread::get_id(); });
  });
  frames(30);
  // Handed to the main thread during the same frame's dispatch step.
  EXPECT_EQ(dispatched, mainThread);
  frames(30);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "ad", "initialized", "ad"}));
  for (std::thread::id t : log.threads()) {
    EXPECT_NE(t, mainThread);
    EXPECT_EQ(t, network.callbackThreadId());
  }
}

TEST_F(AdNetworkTest, InitializationReportsTheCoreAndTheMediationAdapter) {
  struct Case {
    const char* result;
    bool coreReady;
  };
  // Not ready first: once the core has been ready, the network stays initialized.
  for (Case c : {Case{"nofill", false}, Case{"fill", true}}) {
    SCOPED_TRACE(c.result);
    network.configure(json{{"init", {{"result", c.result}}}});
    AdapterStatusMap reported;
    network.initialize([&](const AdapterStatusMap& map) { reported = map; });
    frames(30);
    // An assertion, not an expectation, because the lines below index both entries.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].first, AdNetwork::kCoreAdapter);
    EXPECT_EQ(reported[0].second.ready, c.coreReady);
    EXPECT_NE(reported[1].first.find(AdNetwork::kMediationKeyword), std::string::npos);
    EXPECT_TRUE(reported[1].second.ready);
    // Initialization depends on the core adapter alone: in the "nofill" round the mediation
    // adapter is ready and the network still is not initialized.
    EXPECT_EQ(network.initialized(), c.coreReady);
  }
}

// Plays small scripts against each kind of full-screen ad. A "frame" step delivers the waiting
// callbacks, so its place in the script decides what is allowed: "fail" works between "show" and
// "frame" and is rejected after it.
TEST_F(AdNetworkTest, ThePlayerActsOnTheFullScreenAdOnScreen) {
  struct Case {
    const char* name;
    AdFormat format;
    std::vector<std::string> steps;  // "show", "frame", or an action
    std::vector<std::string> events;
  };
  const std::vector<std::string> opens = {"opened", "impression"};
  // Puts the three opening events before a row's own: a tail of "clicked", "closed" with "paid
  // 4200 USD" becomes opened, impression, paid 4200 USD, clicked, closed.
  auto with = [&](std::vector<std::string> tail, const char* paid) {
    std::vector<std::string> out = opens;
    out.push_back(paid);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  };
  const Case cases[] = {
      {"interstitial clicked and closed",
       AdFormat::Interstitial,
       {"show", "frame", "click", "frame", "close", "frame"},
       with({"clicked", "closed"}, "paid 4200 USD")},
      {"rewarded earned then closed",
       AdFormat::Rewarded,
       {"show", "frame", "reward", "frame", "close", "frame"},
       with({"reward 10 coins", "closed"}, "paid 9500 USD")},
      {"rewarded closed early",
       AdFormat::Rewarded,
       {"show", "frame", "close", "frame"},
       with({"closed"}, "paid 9500 USD")},
      {"app-open closed",
       AdFormat::AppOpen,
       {"show", "frame", "close", "frame"},
       with({"closed"}, "paid 2100 USD")},
      {"fails before it opens",
       AdFormat::Interstitial,
       {"show", "fail", "frame"},
       {"failed to open code 4: The ad failed to show."}},
      {"cannot fail once open",
       AdFormat::Rewarded,
       {"show", "frame", "fail", "close", "frame"},
       with({"rejected", "closed"}, "paid 9500 USD")},
      {"no reward from an interstitial",
       AdFormat::Interstitial,
       {"show", "frame", "reward", "close", "frame"},
       with({"rejected", "closed"}, "paid 4200 USD")},
      {"nothing on screen",
       AdFormat::AppOpen,
       {"close", "reward", "fail"},
       {"rejected", "rejected", "rejected"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadFormat(c.format);
    frames(30);
    log.take();
    // The base pointer selects the ad under test. It must be non-null even in the "nothing on
    // screen" row, where an ad is loaded but never shown.
    FullScreenAd* ad = appOpen.get();
    if (c.format == AdFormat::Interstitial) ad = interstitial.get();
    if (c.format == AdFormat::Rewarded) ad = rewarded.get();
    ASSERT_NE(ad, nullptr);
    record(*ad);
    for (const std::string& step : c.steps) {
      if (step == "show") {
        // show() differs by type, as only a rewarded ad takes a reward callback, so the typed
        // pointer that matches ad is used for the call.
        if (rewarded.get() == ad) {
          rewarded->show([this](const AdReward& r) {
            log.add("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
          });
        } else if (interstitial.get() == ad) {
          interstitial->show();
        } else {
          appOpen->show();
        }
      } else if (step == "frame") {
        frames(1);
      } else if (!network.act(*adUserActionNamed(step)).empty()) {
        // Written by the test on the main thread, so it uses note() and stays out of the thread
        // check below. It is logged at once, which puts "rejected" before the "closed" that waits
        // for a frame.
        log.note("rejected");
      }
    }
    EXPECT_EQ(log.take(), c.events);
    EXPECT_FALSE(network.screen().fullScreen);
    for (std::thread::id t : log.threads())
      EXPECT_EQ(t, network.callbackThreadId());
  }
}

// A refused show does not spend the ad: other can still be shown after its failure, while the
// first ad cannot be shown again even after it closes.
TEST_F(AdNetworkTest, AFullScreenAdShowsOnceAndOneAtATime) {
  std::shared_ptr<InterstitialAd> other;
  load(interstitial);
  load(other);
  frames(30);
  log.take();
  record(*interstitial);
  record(*other);
  interstitial->show();
  other->show();
  EXPECT_FALSE(interstitial->canShowAd());
  EXPECT_TRUE(other->canShowAd());
  frames(1);
  EXPECT_EQ(network.act(AdUserAction::Close), "");
  // Called before the "closed" event has been delivered; both events arrive in the next frame, in
  // the order they arose.
  interstitial->show();
  frames(1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{
                            "opened", "impression", "paid 4200 USD",
                            "failed to open code 1: Another full-screen ad is already on screen.",
                            "closed", "failed to open code 1: The ad has already been shown."}));
}

TEST_F(AdNetworkTest, ADestroyedAdLeavesTheScreenAndDeliversNothing) {
  load(rewarded);
  frames(30);
  log.take();
  record(*rewarded);
  rewarded->show([this](const AdReward&) { log.add("reward"); });
  frames(1);
  network.act(AdUserAction::Reward);
  // The reward has been earned but its callback is still waiting for a frame. Destroying the ad
  // now must discard it, so neither "reward" nor "closed" reaches the log.
  rewarded->destroy();
  EXPECT_FALSE(network.screen().fullScreen);
  frames(5);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"opened", "impression", "paid 9500 USD"}));
}

TEST_F(AdNetworkTest, TheScreenShowsVisibleBannersAndTheRewardCountdown) {
  loadFormat(AdFormat::Banner);
  loadFormat(AdFormat::MediumRectangle);
  load(rewarded);
  EXPECT_TRUE(network.screen().banners.empty());  // no ad yet
  frames(30);
  // A copy of the screen at this moment, which is why it is read again after the banners change.
  AdScreen s = network.screen();
  ASSERT_EQ(s.banners.size(), 2u);
  EXPECT_EQ(s.banners[0].position, AdPosition::Top);
  EXPECT_EQ(s.banners[1].size, AdSize::MediumRectangle);
  EXPECT_EQ(s.banners[1].position, AdPosition::BottomLeft);
  banner->hide();
  mrec->setPosition(AdPosition::Bottom);
  s = network.screen();
  ASSERT_EQ(s.banners.size(), 1u);
  EXPECT_EQ(s.banners[0].position, AdPosition::Bottom);

  // A rewarded ad may be shown without a callback. It occupies the screen immediately, but opened
  // stays false until the next frame.
  rewarded->show(nullptr);
  ASSERT_TRUE(network.screen().fullScreen);
  EXPECT_FALSE(network.screen().fullScreen->opened);
  frames(1);
  EXPECT_NEAR(network.screen().fullScreen->rewardIn, 5.0, 1e-6);
  // Sixty frames are one second, so the countdown goes from 5 to 4; the tolerance absorbs the
  // rounding of adding 1/60 repeatedly.
  frames(60);
  EXPECT_NEAR(network.screen().fullScreen->rewardIn, 4.0, 1e-6);
  // Earning the reward early, with four seconds left, sets the countdown to 0 without waiting for
  // a frame.
  network.act(AdUserAction::Reward);
  EXPECT_TRUE(network.screen().fullScreen->rewardEarned);
  EXPECT_EQ(network.screen().fullScreen->rewardIn, 0);
}

// Answers fall at frames 30, 90, 150 and 210: the first after the latency, the others one refresh
// period apart. The second configuration names only the result, and the refresh period of 1 s
// stays in force.
TEST_F(AdNetworkTest, ALoadedBannerRefreshesAndKeepsItsAdWhenARefreshFails) {
  configure(R"({"banner": {"latency": 0.5, "refresh": 1}})");
  loadFormat(AdFormat::Banner);
  frames(30);
  EXPECT_EQ(log.take(), std::vector<std::string>{"loaded"});
  frames(60);
  EXPECT_EQ(log.take(), std::vector<std::string>{"loaded"});
  // The next refresh was asked for when the last answer came; the one after follows the plan.
  configure(R"({"banner": {"result": "nofill"}})");
  frames(60);
  EXPECT_EQ(log.take(), std::vector<std::string>{"loaded"});
  frames(60);
  EXPECT_EQ(log.take(), std::vector<std::string>{"failed 3"});
  EXPECT_TRUE(banner->hasAd());
  EXPECT_EQ(network.screen().banners.size(), 1u);
  banner->destroy();
  // Two full refresh periods, so a refresh that survived destroy() would be logged.
  frames(120);
  EXPECT_TRUE(log.take().empty());
  EXPECT_TRUE(network.screen().banners.empty());
}

TEST_F(AdNetworkTest, ABadConfigurationIsRejectedWholeAndChangesNothing) {
  // Among the rules broken here: initialization does not accept "error", an interstitial has no
  // refresh, and an unknown key is refused. The row with a valid banner beside a bad mrec checks
  // that nothing is applied until everything has been validated; otherwise the banner plan would
  // read NoFill.
  const char* bad[] = {
      R"({"banner": {"result": "maybe"}})",
      R"({"init": {"result": "error"}})",
      R"({"interstitial": {"latency": -1}})",
      R"({"interstitial": {"refresh": 1}})",
      R"({"bannr": {"result": "fill"}})",
      R"({"banner": {"result": "nofill"}, "mrec": {"latency": "soon"}})",
      R"({"reward": {"amount": "lots"}})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(configure(text), std::invalid_argument);
    EXPECT_EQ(network.plan(AdFormat::Banner).result, AdResult::Fill);
    EXPECT_EQ(network.plan(AdFormat::Interstitial).latency, 0.5);
  }
}

// Formats that the settings leave out keep their defaults, as app-open does. A bad value in the
// settings makes the constructor throw DataError, whereas configure() throws
// std::invalid_argument.
TEST(AdNetworkSettingsTest, PlansComeFromTheSettingsFile) {
  Settings settings;
  settings.setForTests(json::parse(R"({"ads": {"network": {
      "rewarded": {"result": "nofill", "latency": 2}, "consent": {"result": "error"}}}})"));
  Engine fresh(makeMemoryPreferences());
  AdNetwork net(fresh, settings);
  EXPECT_EQ(net.plan(AdFormat::Rewarded).result, AdResult::NoFill);
  EXPECT_EQ(net.plan(AdFormat::Rewarded).latency, 2);
  EXPECT_EQ(net.plan(AdFormat::AppOpen).result, AdResult::Fill);

  settings.setForTests(json::parse(R"({"ads": {"network": {"appopen": {"result": 7}}}})"));
  EXPECT_THROW(AdNetwork(fresh, settings), DataError);
}

// A mixed session: every kind of answer, shows and actions.
std::vector<std::string> playSession() {
  Engine engine(makeMemoryPreferences());
  AdNetwork network(engine);
  CallbackLog log;
  network.configure(json::parse(R"({"banner": {"latency": 0.2, "refresh": 0.7},
      "mrec": {"result": "null"}, "interstitial": {"latency": 0.3},
      "rewarded": {"latency": 0.3}, "appopen": {"result": "error", "latency": 0.1}})"));
  std::shared_ptr<RewardedAd> rewarded;
  auto view = BannerView::create("b", AdSize::AdaptiveFullWidth, AdPosition::Top);
  view->onLoaded = [&] { log.add("banner " + view->responseInfo()); };
  view->loadAd({});
  auto rect = BannerView::create("m", AdSize::MediumRectangle, AdPosition::BottomLeft);
  rect->onFailedToLoad = [&](const std::optional<AdError>& e) { log.add(describe(nullptr, e)); };
  rect->loadAd({});
  network.initialize([&](const AdapterStatusMap& m) { log.add("init " + m[0].first); });
  InterstitialAd::load("i", {}, [&](auto ad, auto e) {
    log.add("interstitial " + (ad ? ad->responseInfo() : describe(nullptr, e)));
  });
  RewardedAd::load("r", {}, [&](auto ad, auto e) {
    log.add("rewarded " + describe(ad.get(), e));
    rewarded = ad;
    // The handlers are attached inside the load callback, before the ad can be shown. The pointer
    // is used unchecked, which relies on the rewarded plan giving a fill.
    ad->onOpened = [&] { log.add("rewarded opened"); };
    ad->onClosed = [&] { log.add("rewarded closed"); };
  });
  AppOpenAd::load("a", {}, [&](auto ad, auto e) { log.add("appopen " + describe(ad.get(), e)); });
  // Two seconds in all. The rewarded answer is due at 0.3 s, or 18 frames, so the pointer is set
  // well before the show at step 30; reward and close follow ten steps apart, each with frames
  // between to deliver its callbacks.
  for (int i = 0; i < 120; ++i) {
    engine.runFrame(1.0 / 60.0);
    if (i == 30) rewarded->show([&](const AdReward& r) { log.add("reward " + r.type); });
    if (i == 40) network.act(AdUserAction::Reward);
    if (i == 50) network.act(AdUserAction::Close);
  }
  return log.take();
}

TEST(AdNetworkDeterminismTest, TheSameSessionGivesTheSameCallbacks) {
  std::vector<std::string> first = playSession();
  // Guards the comparison below, since two empty logs would also be equal.
  EXPECT_GE(first.size(), 10u);
  EXPECT_EQ(first, playSession());
}

}  // namespace
}  // namespace hh::test
