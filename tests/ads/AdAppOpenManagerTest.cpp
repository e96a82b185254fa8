// The ad manager's app-open ad: load results, the four-hour lifetime on the manager's clock
// (the device's wall clock where there is one), the show on a return to the foreground and the
// display events that ask for the next one.

#include "AdsManagerFixture.h"

#include <nlohmann/json.hpp>
#include "services/AppOpenAd.h"

namespace hh::test {
namespace {

class AppOpenManagerTest : public AdsManagerTest {
 protected:
  // Moves the clock on in large frames (the connectivity poll runs once a frame).
  void advance(double seconds) {
    // With 60 s frames, four hours take 240 frames instead of 864,000 at 60 frames a second.
    runFor(seconds, 60.0);
    // Drops what was logged on the way, so that the next read holds just what the test does
    // afterwards.
    Log::drain();
  }
};

// Runs a fresh manager against each answer the network can be set to give, and checks the log, the
// shared status and the manager's own loaded flag together.
TEST_F(AppOpenManagerTest, LoadResults) {
  struct Case {
    const char* result;
    AdLoadingStatus status;
    bool loaded;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fill",
       AdLoadingStatus::Loaded,
       true,
       {"App open ad loaded with response : response 2 from com.herdhaul.ads.CoreAdapter for "
        "u-android/appopen",
        "GG >> Admob:aoad:Loaded_"}},
      {"nofill", AdLoadingStatus::NoInventory, false, {"GG >> Admob: AppOpenAd:NoInventory "}},
      {"error", AdLoadingStatus::NoInventory, false, {"GG >> Admob: AppOpenAd:NoInventory "}},
      {"null",
       AdLoadingStatus::NotLoaded,
       false,
       {"E: Unexpected error: App open ad load event fired with  null ad and null error.",
        "GG >> Admob: AppOpen is null Error "}},
      {"never", AdLoadingStatus::Loading, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    network.configure(nlohmann::json{{"appopen", {{"result", c.result}}}});
    AdmobAdsManager& m = create();
    // The request has gone out by 0.6 s but its answer has not come. Reading the log here takes
    // the request line out, so the lines compared below are those of the answer alone.
    runFor(0.6);
    EXPECT_TRUE(contains(allLines(), "GG >> Admob:App oppen ad:LoadRequest"));
    runFor(0.5);
    std::vector<std::string> l;
    for (const std::string& line : allLines()) {
      // Leaves out the interstitial's lines. The first letter is missing from the search text so
      // that both "Interstitial" and "interstitial" match.
      if (line.find("nterstitial") == std::string::npos) l.push_back(line);
    }
    EXPECT_EQ(l, c.lines);
    EXPECT_EQ(MediationHandler::aoAdStatus, c.status);
    EXPECT_EQ(m.appopenLoaded, c.loaded);
    // Only the "never" case is still waiting here, so a second load must be turned away without a
    // new request.
    if (c.status == AdLoadingStatus::Loading) {
      m.LoadAppOpenAd();
      EXPECT_EQ(lines(), std::vector<std::string>{"Returning from loading app open ad"});
    }
    // The status is static and outlives the manager, so each case destroys its manager, gives the
    // engine a frame and resets the statics before the next one starts.
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

TEST_F(AppOpenManagerTest, LoadedAdLastsJustUnderFourHours) {
  struct Case {
    double age;  // seconds since it loaded
    bool available;
    std::vector<std::string> loadLines;
  };
  // The first age is 14,340 s, one minute short of the limit; the second is 14,400 s, the limit
  // itself, which already counts as expired.
  const Case cases[] = {
      {3 * 3600 + 59 * 60, true, {"Returning from loading app open ad"}},
      {4 * 3600, false, {"Destroying app open ad.", "GG >> Admob:App oppen ad:LoadRequest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    AdmobAdsManager& m = ready();
    ASSERT_TRUE(m.appopenLoaded);
    // Kept for comparing addresses only; once the ad has expired, the load below destroys the
    // object it points to.
    AppOpenAd* held = m.appOpenAd.get();
    // The ad has aged a little since it loaded, so just the rest is added and its age comes to
    // c.age.
    advance(c.age - (m.utcNow() - m.AppOpenAdloadTime));
    EXPECT_DOUBLE_EQ(m.utcNow() - m.AppOpenAdloadTime, c.age);
    EXPECT_EQ(m.IsAppOpenAdAvailable(), c.available);
    m.LoadAppOpenAd();
    EXPECT_EQ(lines(), c.loadLines);
    EXPECT_EQ(m.appOpenAd.get() == held, c.available);
    // Holds in both cases: the young ad was kept, and the expired one has had time to be replaced.
    runFor(0.5);
    EXPECT_TRUE(m.IsAppOpenAdAvailable());
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

TEST_F(AppOpenManagerTest, ClockRunsWhileTheGameIsPaused) {
  AdmobAdsManager& m = ready();
  // Scaled time stands still from here, so the ad can expire only if its age is counted on a clock
  // that ignores the time scale.
  engine.setTimeScale(0);
  advance(4 * 3600);
  EXPECT_FALSE(m.IsAppOpenAdAvailable());
}

// Fault mended: the age was counted on the engine's frame clock, which the window holds to
// 0.1 s a frame, so hours spent minimised or suspended did not count. With a wall clock they do,
// and an ad that expired while the app was away is replaced on the return, not shown.
TEST_F(AppOpenManagerTest, AgeCountsTimeAwayOnTheDevicesWallClock) {
  struct Case {
    double away;  // wall-clock seconds in the background, during which no frame runs
    bool shown;
    std::vector<std::string> onReturn;
  };
  const Case cases[] = {
      {3 * 3600 + 59 * 60,
       true,
       {"GG >> Admob:aoad:ShowCall_H_Ecpm", "GG >> Admob:aoad:WillDisplay_H_Ecpm",
        "App open ad full screen content opened.", "App open ad recorded an impression.",
        "App open ad paid 2100 USD."}},
      {4 * 3600, false, {"Destroying app open ad.", "GG >> Admob:App oppen ad:LoadRequest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    double wall = 1.7e9;
    // The clock reads wall by reference, so adding to wall moves the time on without running a
    // frame.
    engine.app().setWallClock([&wall] { return wall; });
    AdmobAdsManager& m = ready();
    ASSERT_TRUE(m.appopenLoaded);
    EXPECT_DOUBLE_EQ(m.AppOpenAdloadTime, wall);
    engine.setForeground(false);
    // This frame runs before the time jump, so the whole absence falls between two frames, as it
    // does when a device suspends the game.
    frames(1);
    wall += c.away;
    engine.setForeground(true);
    frames(1);
    EXPECT_EQ(lines(), c.onReturn);
    EXPECT_EQ(network.screen().fullScreen.has_value(), c.shown);
    // A shown ad is closed before the manager goes. An expired one must have been replaced, with
    // the load time taken from the clock after the absence.
    if (c.shown) {
      ASSERT_EQ(network.act(AdUserAction::Close), "");
      frames(2);
    } else {
      runFor(0.5);
      EXPECT_TRUE(m.IsAppOpenAdAvailable());
      EXPECT_DOUBLE_EQ(m.AppOpenAdloadTime, wall);
    }
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

// Follows one ad through its life: shown on the return, left alone on a second return while still
// open, then closed, which at once asks for the next.
TEST_F(AppOpenManagerTest, ShownOnReturnThenClosedAndReplaced) {
  AdmobAdsManager& m = ready();
  leaveAndReturn();
  frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "GG >> Admob:aoad:ShowCall_H_Ecpm", "GG >> Admob:aoad:WillDisplay_H_Ecpm",
                         "App open ad full screen content opened.",
                         "App open ad recorded an impression.", "App open ad paid 2100 USD."}));
  EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD) << "app-open ads do not set it";
  EXPECT_TRUE(m.isShowingAppOpenAd);
  // The ad counts as used up as soon as it is shown, even while it is still on screen.
  EXPECT_EQ(MediationHandler::aoAdStatus, AdLoadingStatus::NoInventory);
  leaveAndReturn();
  EXPECT_EQ(lines(), std::vector<std::string>{}) << "one on screen: nothing more";
  ASSERT_EQ(network.act(AdUserAction::Close), "");
  frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"App open ad full screen content closed.",
                                               "GG >> Admob:aoad:Closed_",
                                               "GG >> Admob:App oppen ad:LoadRequest"}));
  EXPECT_FALSE(m.isShowingAppOpenAd);
  EXPECT_FALSE(m.appopenLoaded);
  // Closing has already sent the new request, but its answer needs the half second below.
  EXPECT_EQ(MediationHandler::aoAdStatus, AdLoadingStatus::Loading);
  runFor(0.5);
  EXPECT_TRUE(m.appopenLoaded);
}

TEST_F(AppOpenManagerTest, AdThatFailsToOpenIsDroppedAndReplaced) {
  AdmobAdsManager& m = ready();
  // Shown by a direct call here, without leaving and returning.
  m.ShowAppOpenAd();
  ASSERT_EQ(network.act(AdUserAction::Fail), "");
  // Drops the lines of the show itself, so the comparison below sees only those that the failure
  // brings on the next frame.
  lines();
  frames(1);
  EXPECT_EQ(allLines(),
            (std::vector<std::string>{
                "E: App open ad failed to open full screen content with error : code "
                "4: The ad failed to show.",
                "GG >> Admob:aoad:FailedToShow", "GG >> Admob:App oppen ad:LoadRequest"}));
  EXPECT_FALSE(m.appopenLoaded);
  runFor(0.5);
  EXPECT_TRUE(m.appopenLoaded);
}

// Each case starts from a manager that could show its ad and takes away one condition, so a show
// that still happens points to the check that failed.
TEST_F(AppOpenManagerTest, ShowNeedsTheSdkTheNetworkAndALoadedAd) {
  struct Case {
    const char* name;
    std::function<void(AdmobAdsManager&)> setUp;
  };
  const Case cases[] = {
      {"offline", [&](AdmobAdsManager&) { setOnline(false); }},
      {"SDK not ready", [](AdmobAdsManager& m) { m.isAdmobInitialized = false; }},
      {"nothing loaded", [](AdmobAdsManager& m) { m.DestroyAd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The offline case leaves the network off, and the next manager needs it to get ready.
    setOnline(true);
    AdmobAdsManager& m = ready();
    c.setUp(m);
    // Drops anything the set-up logged, such as the destruction of the ad.
    lines();
    m.ShowAppOpenAd();
    EXPECT_FALSE(contains(lines(), "GG >> Admob:aoad:ShowCall_H_Ecpm"));
    EXPECT_FALSE(network.screen().fullScreen);
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

}  // namespace
}  // namespace hh::test
