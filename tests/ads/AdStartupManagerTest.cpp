// The ad manager's start-up: consent flow, memory test, initialization with its adapter map,
// the mediation consent hand-over, the re-initialization retry and the foreground reaction.

#include <thread>

#include "AdsManagerFixture.h"
#include "services/AppOpenAd.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace hh::test {
namespace {

using StartupManagerTest = AdsManagerTest;

TEST_F(StartupManagerTest, StartsConsentMemoryTestPollAndInitializationInOrder) {
  configureConsent(R"({"result": "obtained", "form": true})");
  create();
  runFor(1.1);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Call ConsentInfoUpdate",
                         "GG >> System Memory is greater than 1024, Showing Ads- Memory Size_4096",
                         "GG >> Admob:Start_Initializing",
                         "OnConsentInfoUpdated run",
                         "OnLoading call ConsentForm",
                         "GG >> Admob:Initialized",
                         "GG >> Adapter: com.herdhaul.ads.CoreAdapter is initialized.",
                         "GG >> Admob consent is send",
                         "GG >> Adapter: com.herdhaul.ads.mediation.MeadowAdapter is initialized.",
                         "GG >> Mediation: Meadow initialized, user consent granted",
                         "GG >> Admob:App oppen ad:LoadRequest",
                         "OnLoadConsentForm run",
                         " Consent Obtained ///",
                         "App open ad loaded with response : response 2 from "
                         "com.herdhaul.ads.CoreAdapter for u-android/appopen",
                         "Interstitial ad loaded with response : response 1 from "
                         "com.herdhaul.ads.CoreAdapter for u-android/interstitial",
                         "GG >> Admob:aoad:Loaded_",
                     }));
  EXPECT_EQ(AdmobAdsManager::Instance()->ADMOB_ID.ADMOB_REWARDED_AD_ID, "u-android/rewarded");
}

TEST_F(StartupManagerTest, TestAdsSelectsTheTestUnitsForEveryRequest) {
  for (bool testAds : {true, false}) {
    SCOPED_TRACE(testAds);
    // The flag is set in the callback, which runs while the object still sits under its holder.
    // Start-up picks its units as soon as the manager comes alive, so setting the flag after
    // create() would be too late for the two ads that start-up requests.
    AdmobAdsManager& m = create(1, [&](AdmobAdsManager& mgr) { mgr.Test_Ads = testAds; });
    runFor(1.1);
    std::string set = testAds ? "u-test/" : "u-android/";
    // These two ads were requested by start-up itself; the rewarded ad and both banners are
    // requested only by the explicit calls below.
    EXPECT_EQ(m.interstitial->adUnit(), set + "interstitial");
    EXPECT_EQ(m.appOpenAd->adUnit(), set + "appopen");
    m.LoadRewardedVideo();
    m.LoadSmallBanner();
    m.LoadMediumBanner();
    // A full-screen ad object arrives through its load callback, so frames have to run before the
    // rewarded ad can be asked for its unit.
    runFor(0.5);
    EXPECT_EQ(m.rewardBasedVideo->adUnit(), set + "rewarded");
    EXPECT_EQ(m.SmallBanner->adUnit(), set + "banner");
    EXPECT_EQ(m.MediumBanner->adUnit(), set + "mrec");
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// Tests both sides of the boundary: 1200 MB still gets the "Not Showing Ads" line, 1201 MB the
// other one. The outcome is only a message, since in both cases the app-open ad stays allowed and
// both start-up ads load. The 1024 is part of the message text and not the boundary.
TEST_F(StartupManagerTest, MemoryTestDrawsTheLineAbove1200MegabytesAndAdsLoadEitherWay) {
  struct Case {
    int memoryMB;
    const char* line;
  };
  const Case cases[] = {
      {1200, "GG >> System Memory is less than or equal to 1024, Not Showing Ads"},
      {1201, "GG >> System Memory is greater than 1024, Showing Ads- Memory Size_1201"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    engine.app().setSystemMemoryMB(c.memoryMB);
    AdmobAdsManager& m = create();
    // No frame has run yet, so this also requires the memory test to happen inside create().
    EXPECT_TRUE(contains(lines(), c.line));
    EXPECT_TRUE(m.canShowAppOpen);
    runFor(1.1);
    EXPECT_TRUE(m.IsInterstitialAdReady());
    EXPECT_TRUE(m.appopenLoaded);
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// The consent flow after an update that offers a form, for each status the consent SDK records.
TEST_F(StartupManagerTest, ConsentFlowStoresConsentOnlyWhenObtainedOrNotRequired) {
  struct Case {
    const char* plan;
    int stored;
    std::vector<std::string> flow;  // the consent flow's lines, in order
  };
  const std::vector<std::string> start = {"Call ConsentInfoUpdate", "OnConsentInfoUpdated run",
                                          "OnLoading call ConsentForm", "OnLoadConsentForm run"};
  // Puts the four lines shared by all cases in front of a case's own, so a row states only what
  // follows the loaded form. For "notrequired" nothing follows, and the flow is exactly those four
  // lines.
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = start;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Case cases[] = {
      {R"({"result": "obtained"})", 1, with({" Consent Obtained ///"})},
      {R"({"result": "notrequired"})", 1, with({})},
      {R"({"result": "unknown"})", 0, with({"Error On Geting Consent Unknown"})},
      // Required: the form is shown; once the player agrees it is loaded again and the new
      // status is stored.
      {R"({"result": "required", "answer": "agree"})", 1,
       with({"OnShowForm run", "OnLoading call ConsentForm", "OnLoadConsentForm run",
             " Consent Obtained ///"})},
      // A decline is an answer too: consent obtained (for non-personalised ads), stored, and
      // the form is not shown again.
      {R"({"result": "required", "answer": "decline"})", 1,
       with({"OnShowForm run", "OnLoading call ConsentForm", "OnLoadConsentForm run",
             " Consent Obtained ///"})},
  };
  // The ad lines of start-up are interleaved with the consent lines in the log, so the flow is
  // filtered down to this list before comparing. A consent message that is missing here is ignored
  // by the comparison, so a new one has to be added to be checked.
  const std::vector<std::string> consentLines = {
      "Call ConsentInfoUpdate", "OnConsentInfoUpdated run", "OnLoading call ConsentForm",
      "OnLoadConsentForm run",  " Consent Obtained ///",    "Error On Geting Consent Unknown",
      "OnShowForm run"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    // Clears what the previous case stored. Without it the "unknown" case, which expects 0, would
    // find the 1 left by "notrequired".
    engine.prefs().setInt("GDPRConsentAd", 0);
    // The settings shared by all cases go in first, then the case's own plan on top.
    configureConsent(R"({"form": true, "latency": 0.5})");
    configureConsent(c.plan);
    AdmobAdsManager& m = create();
    // Long enough for the longest path: update, form load, player's answer and second form load
    // take 0.5 s each, 2.0 s together.
    runFor(3.0);
    std::vector<std::string> flow;
    for (const std::string& l : lines()) {
      if (contains(consentLines, l)) flow.push_back(l);
    }
    EXPECT_EQ(flow, c.flow);
    EXPECT_EQ(engine.prefs().getInt("GDPRConsentAd"), c.stored);
    engine.destroy(m.gameObject());
    frames(1);
  }
}

// The request is read back without running a frame, so start-up must send it while the manager is
// being created. The expected device id is the one adSettings() puts in the settings.
TEST_F(StartupManagerTest, ConsentRequestNamesTheTestDeviceFromTheSettingsInTheEea) {
  create();
  std::optional<ConsentRequestParameters> request = consent.lastRequest();
  // Stops the test here if no request was made, because the checks below dereference the optional.
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->tagForUnderAgeOfConsent);
  EXPECT_EQ(request->debugSettings.debugGeography, DebugGeography::EEA);
  EXPECT_EQ(request->debugSettings.testDeviceHashedIds,
            std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

TEST_F(StartupManagerTest, ConsentErrorsAreLoggedAndEndTheFlow) {
  struct Case {
    const char* name;
    // Runs once start-up has settled and the log is drained, so the expected lines hold only what
    // this action causes.
    std::function<void(AdmobAdsManager&)> act;  // after start-up
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"update fails",
       [&](AdmobAdsManager& m) {
         configureConsent(R"({"result": "error"})");
         m.GetGDPR_Consent();
       },
       {"Call ConsentInfoUpdate", "Error On OnConsentInfoUpdated",
        "code 2: The consent information could not be updated.",
        "E: code 2: The consent information could not be updated."}},
      {"offline",
       [&](AdmobAdsManager& m) {
         setOnline(false);
         m.GetGDPR_Consent();
       },
       {"Call ConsentInfoUpdate", "Error On OnConsentInfoUpdated",
        "code 2: Network error: the device is offline.",
        "E: code 2: Network error: the device is offline."}},
      {"no form to load",
       [&](AdmobAdsManager& m) { m.LoadConsentForm(); },
       {"OnLoading call ConsentForm", "Error On OnLoadConsentForm",
        "E: code 1: No consent form is available."}},
      {"a form is already on screen",
       [&](AdmobAdsManager& m) {
         // With "wait" the form stays unanswered on screen, and the consent service outlives the
         // manager. This case therefore has to stay last, or its form would block those of later
         // cases.
         configureConsent(R"({"result": "required", "form": true, "answer": "wait"})");
         m.GetGDPR_Consent();
         runFor(2.0);
         EXPECT_TRUE(consent.formOnScreen());
         // Drops the lines of the first form's own load and display, leaving only the second
         // attempt to compare.
         Log::drain();
         // Loading works while another form is up; it is the showing that gets refused. That is
         // why the expected lines report a successful load before the error.
         m.LoadConsentForm();
       },
       {"OnLoading call ConsentForm", "OnLoadConsentForm run", "Error On OnShowForm",
        "E: code 3: Another consent form is already on screen."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the plan and, below, the connection, since the previous case may have left an error
    // plan or an offline device behind.
    configureConsent(R"({"result": "obtained", "form": false, "latency": 0.5})");
    setOnline(true);
    AdmobAdsManager& m = create();
    runFor(1.1);
    Log::drain();
    c.act(m);
    runFor(1.5);
    // Uses allLines() because the errors matter here. A failed update reports its message twice,
    // once as a debug line and once as an error marked "E: ".
    EXPECT_EQ(allLines(), c.lines);
    // Start-up's update did report "obtained", but without a form the flow ends before storing it,
    // and the failing step stores nothing either.
    EXPECT_EQ(engine.prefs().getInt("GDPRConsentAd"), 0);
    engine.destroy(m.gameObject());
    frames(1);
  }
}

TEST_F(StartupManagerTest, CheckGdprConsentAsksAgainOnlyWhenNothingIsStoredAndOnline) {
  struct Case {
    int stored;
    bool online;
    bool asks;
  };
  const Case cases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
  // One manager serves all cases, as the stored value and the connection are read anew at each
  // call.
  AdmobAdsManager& m = ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.online);
    engine.prefs().setInt("GDPRConsentAd", c.stored);
    setOnline(c.online);
    m.CheckGDPRConsentObtained();
    // Read straight after the call, so the request has to go out at once and not on a later frame.
    EXPECT_EQ(contains(lines(), "Call ConsentInfoUpdate"), c.asks);
    // Lets a pending answer arrive before the next case changes the stored value and the
    // connection.
    runFor(1.1);
  }
}

// Fault mended: the mediation network used to be told "consent given" whatever the player
// said. It now hears the status the consent SDK has recorded.
TEST_F(StartupManagerTest, MediationNetworkGetsTheConsentThePlayerGave) {
  struct Case {
    const char* plan;
    // What the mediation network should have been told. A declined form ends with the status
    // obtained, just like an accepted one, yet must count as false here, so the status alone does
    // not settle it.
    bool granted;
  };
  const Case cases[] = {
      {R"({"result": "obtained"})", true},
      {R"({"result": "notrequired"})", true},
      {R"({"result": "required", "answer": "decline"})", false},
      {R"({"result": "required", "answer": "wait"})", false},  // its form stays: last
      {R"({"result": "unknown"})", false},
      {R"({"result": "error"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    configureConsent(R"({"form": true, "latency": 0.25})");
    configureConsent(c.plan);
    AdmobAdsManager& m = create();
    runFor(4.0);
    // Comparing with a filled optional also demands that a value was handed over at all: a network
    // that heard nothing fails the false cases too.
    EXPECT_EQ(network.mediationConsent(), std::optional<bool>(c.granted));
    engine.destroy(m.gameObject());
    frames(1);
  }
}

// Fault mended: a declined form came back about once a second for as long as the game ran.
TEST_F(StartupManagerTest, ADeclinedFormStaysAnsweredForTheRunAndTheNetworkHearsNo) {
  configureConsent(R"({"result": "required", "form": true, "answer": "decline", "latency": 0.5})");
  create();
  // Far longer than the flow needs, so that a form coming back would have time to show up in the
  // count below.
  runFor(30);
  std::vector<std::string> l = lines();
  // Counts the line, because a plain search would also succeed if the form were shown repeatedly.
  EXPECT_EQ(std::count(l.begin(), l.end(), "OnShowForm run"), 1);
  EXPECT_FALSE(consent.formOnScreen());
  EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
  EXPECT_FALSE(consent.personalizedAdsAllowed());
  EXPECT_EQ(engine.prefs().getInt("GDPRConsentAd"), 1);
  EXPECT_EQ(network.mediationConsent(), std::optional<bool>(false));
  EXPECT_TRUE(AdmobAdsManager::Instance()->isAdmobInitialized);  // ads go on, non-personalised
}

// The value handed over when the adapter starts is not final. While the form waits for an answer
// the network holds "no", and agreeing later has to replace that and store the consent.
TEST_F(StartupManagerTest, ConsentGivenAfterTheMediationNetworkStartedReachesItThen) {
  configureConsent(R"({"result": "required", "form": true, "answer": "wait", "latency": 0.5})");
  create();
  // The update is answered after 0.5 s and the form is loaded after 1.0 s, so at 1.5 s it is on
  // screen, while the ad SDK, ready after 0.5 s, has already passed on the undecided consent.
  runFor(1.5);
  EXPECT_EQ(network.mediationConsent(), std::optional<bool>(false));
  ASSERT_TRUE(consent.formOnScreen());
  EXPECT_EQ(consent.answerForm(true), "");
  runFor(1.5);
  EXPECT_EQ(network.mediationConsent(), std::optional<bool>(true));
  EXPECT_EQ(engine.prefs().getInt("GDPRConsentAd"), 1);
}

// When the core adapter reports not ready, the manager stays uninitialized and the load methods
// must return without sending a request.
TEST_F(StartupManagerTest, CoreAdapterNotReadyLeavesEveryLoadDoingNothing) {
  configure(R"({"init": {"result": "nofill"}})");
  AdmobAdsManager& m = create();
  runFor(1.1);
  std::vector<std::string> l = lines();
  EXPECT_TRUE(contains(l, "GG >> Adapter: Timeout not ready.Name=com.herdhaul.ads.CoreAdapter"));
  EXPECT_FALSE(contains(l, "GG >> Admob consent is send"));
  EXPECT_FALSE(m.isAdmobInitialized);
  m.LoadRewardedVideo();
  m.LoadInterstitial();
  m.LoadMediumBanner();
  m.LoadSmallBanner();
  m.LoadAppOpenAd();
  runFor(1.1);
  // The comparison is exact: five calls leave just these two lines, with no request or response
  // among them.
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"NotLoading return", "Returning from loading app open ad"}));
  // A refused load must not leave the status looking as if a request were under way.
  EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST_F(StartupManagerTest, ShowInterstitialRetriesInitializationAtMostOncePer20Seconds) {
  configure(R"({"init": {"result": "nofill"}})");
  AdmobAdsManager& m = create();
  runFor(1.1);
  // Start-up logs the same initialization line, which would otherwise be counted as a retry.
  Log::drain();
  // Counts initialization attempts since the previous read. Because reading empties the log, each
  // call starts again from zero.
  auto retries = [&] {
    std::vector<std::string> l = lines();
    return std::count(l.begin(), l.end(), "GG >> Admob:Start_Initializing");
  };
  m.ShowInterstitial();
  EXPECT_EQ(retries(), 1);
  // The window opens with the first retry: at 19.9 s a further call is still refused, at 20.1 s it
  // is allowed again.
  runFor(19.9);
  m.ShowInterstitial();
  EXPECT_EQ(retries(), 0);
  runFor(0.2);
  setOnline(false);
  // The offline attempt must not use up the window, since the online call right after it is
  // expected to retry at once.
  m.ShowInterstitial();
  EXPECT_EQ(retries(), 0) << "offline: no retry";
  setOnline(true);
  configure(R"({"init": {"result": "fill"}})");
  m.ShowInterstitial();
  EXPECT_EQ(retries(), 1);
  runFor(1.1);
  EXPECT_TRUE(m.isAdmobInitialized);
  EXPECT_TRUE(m.IsInterstitialAdReady()) << "the retry's success loads an interstitial";
}

// The 20 seconds are counted in game time, while runFor() advances unscaled time. Thirty seconds
// at time scale 0 therefore leave the window closed, and it reopens only after 20 s at normal
// speed.
TEST_F(StartupManagerTest, RetryWindowWaitsWhileTheGameIsPaused) {
  configure(R"({"init": {"result": "nofill"}})");
  AdmobAdsManager& m = create();
  runFor(1.1);
  m.ShowInterstitial();
  engine.setTimeScale(0);
  runFor(30.0);
  EXPECT_FALSE(m.trytoInitializeOnceMore);
  engine.setTimeScale(1);
  runFor(20.0);
  EXPECT_TRUE(m.trytoInitializeOnceMore);
}

// The return to the foreground: nothing on the first scene; after our own full-screen ad it
// only clears the flag; otherwise it shows the loaded app-open ad or asks for one.
TEST_F(StartupManagerTest, ForegroundReaction) {
  struct Case {
    const char* name;
    int scene;
    bool afterInterstitial;
    bool appOpenLoaded;
    bool shows;
    bool requests;
  };
  const Case cases[] = {
      {"first scene", 0, false, true, false, false},
      {"after an interstitial", 1, true, true, false, false},
      {"app-open ad loaded", 1, false, true, true, false},
      {"no app-open ad", 1, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Decides whether start-up's own app-open request fills, and so whether an ad is waiting when
    // the player returns. In the first two cases one is waiting, so only the scene or the flag can
    // explain that nothing is shown.
    configure(c.appOpenLoaded ? R"({"appopen": {"result": "fill"}})"
                              : R"({"appopen": {"result": "nofill"}})");
    AdmobAdsManager& m = ready(c.scene);
    if (c.afterInterstitial) {
      // Showing and closing a real interstitial sets the flag the way play does, instead of the
      // test writing it directly.
      m.ShowInterstitial();
      frames(1);
      EXPECT_EQ(network.act(AdUserAction::Close), "");
      frames(1);
      EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    }
    Log::drain();
    leaveAndReturn();
    std::vector<std::string> l = lines();
    EXPECT_EQ(contains(l, "GG >> Admob:aoad:WillDisplay_H_Ecpm"), c.shows);
    EXPECT_EQ(contains(l, "GG >> Admob:App oppen ad:LoadRequest"), c.requests);
    EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD);
    if (c.afterInterstitial) {
      // The flag holds back a single return only; with it cleared, the ad that was loaded all
      // along is shown.
      leaveAndReturn();
      EXPECT_TRUE(contains(lines(), "GG >> Admob:aoad:WillDisplay_H_Ecpm"))
          << "the next return shows the app-open ad";
    }
    // An app-open ad shown by the return still covers the screen, and the network outlives the
    // manager, so it is closed before the next case.
    if (network.screen().fullScreen) network.act(AdUserAction::Close);
    engine.destroy(m.gameObject());
    frames(2);
    AdmobAdsManager::resetStatics();
  }
}

// Only the return reacts: leaving the foreground must neither log anything nor put an ad on
// screen. ready() has drained the log, so an empty result covers just the pause.
TEST_F(StartupManagerTest, PausingDoesNothing) {
  ready();
  engine.setForeground(false);
  frames(2);
  EXPECT_EQ(lines(), std::vector<std::string>{});
  EXPECT_FALSE(network.screen().fullScreen);
}

}  // namespace
}  // namespace hh::test
