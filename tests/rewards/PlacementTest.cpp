// The ad placements: what each asks of the ad interface and when. The placements that find the
// interface among the scene's objects meet a recording stand-in; the ones that reach the ad
// manager itself meet the real manager on the simulated network.

#include <string>
#include <vector>

#include "RewardFixture.h"
#include "ads/AdBreakPause.h"
#include "ads/AdsHandler.h"
#include "ads/ScreenInterstitial.h"
#include "core/TypeBuilder.h"
#include "scene/SceneManager.h"

namespace hh::test {
namespace {

using Calls = std::vector<std::string>;

// Records every call of the ad interface, with the banner position where there is one.
class FakeMediation : public MediationHandler {
 public:
  // Calls in the order they arrived; takeCalls() empties the list between checks.
  Calls calls;

  // The comma operator records the call and then yields false, so every readiness query answers
  // "not ready".
  bool IsRewardedAdReady() override { return note("IsRewardedAdReady"), false; }
  bool IsMediumBannerReady() override { return note("IsMediumBannerReady"), false; }
  bool IsSmallBannerReady() override { return note("IsSmallBannerReady"), false; }
  bool IsInterstitialAdReady() override { return note("IsInterstitialAdReady"), false; }
  void LoadSmallBanner() override { note("LoadSmallBanner"); }
  void LoadMediumBanner() override { note("LoadMediumBanner"); }
  void LoadInterstitial() override { note("LoadInterstitial"); }
  void LoadRewardedVideo() override { note("LoadRewardedVideo"); }
  void LoadAppOpenAd() override { note("LoadAppOpenAd"); }
  void ShowInterstitial() override { note("ShowInterstitial"); }
  void ShowSmallBanner(AdPosition p) override {
    note("ShowSmallBanner(" + std::string(adPositionName(p)) + ")");
  }
  void ShowMediumBanner(AdPosition p) override {
    note("ShowMediumBanner(" + std::string(adPositionName(p)) + ")");
  }
  void HideSmallBannerEvent() override { note("HideSmallBannerEvent"); }
  void HideMediumBannerEvent() override { note("HideMediumBannerEvent"); }
  void ShowRewardedVideo(RewardUserDelegate) override { note("ShowRewardedVideo"); }
  void ShowAppOpenAd() override { note("ShowAppOpenAd"); }
  void showLoading() override { note("showLoading"); }

  static void bind(TypeBuilder<FakeMediation>&) {}

 private:
  void note(std::string call) { calls.push_back(std::move(call)); }
};

// The registry is global while the fixture is built anew for each test, so the lookup keeps the
// type from being added twice.
void registerFakeMediation() {
  if (!TypeRegistry::global().find("FakeMediationForTests")) {
    TypeRegistry::global().add<FakeMediation>("FakeMediationForTests", "MediationHandler");
  }
}

class FoundPlacementTest : public testing::Test {
 protected:
  FoundPlacementTest() : engine(makeMemoryPreferences()) {
    registerFakeMediation();
    engine.scenes().setDataDir(HH_TEST_DATA_DIR "/rewards");
    engine.scenes().setBuildList(Calls(7, "Stage"));  // one stage under indices 0 to 6
    Log::drain();
  }
  // Hands over the recorded calls and leaves an empty list, so each check sees only what happened
  // since the last one. The scene must still hold its "Ads" object, as the lookup is dereferenced
  // unchecked.
  Calls takeCalls() {
    return std::exchange(engine.findPath("Ads")->getComponent<FakeMediation>()->calls, {});
  }
  Engine engine;
};

TEST_F(FoundPlacementTest, TheMediumRectangleComesBackAsASmallBannerOnlyOutsideIndicesTwoToFive) {
  for (int index = 0; index <= 6; ++index) {
    SCOPED_TRACE(index);
    // Objects are looked up again after every load, since the pointers belong to the scene just
    // loaded.
    engine.scenes().loadNow(index);
    GameObject& screen = *engine.findPath("Screen");
    screen.setActive(true);
    EXPECT_EQ(takeCalls(), Calls{"ShowMediumBanner(bottom-left)"});
    Log::drain();
    screen.setActive(false);
    // Index 1 gives the hide followed by the small banner, indices 2 to 5 the hide alone, and
    // index 6 both again. The whole list is compared, so order and extra calls matter.
    bool smallBack = index < 2 || index > 5;
    Calls expected{"HideMediumBannerEvent"};
    if (smallBack) expected.push_back("ShowSmallBanner(top)");
    EXPECT_EQ(takeCalls(), expected);
    auto log = Log::drain();
    EXPECT_EQ(log.size(), smallBack ? 1u : 0u);
    if (smallBack && !log.empty()) {
      EXPECT_EQ(log[0].text, "Hiding medium banner and showing small banner");
    }
  }
}

TEST_F(FoundPlacementTest, TheInterstitialControlUsesTheInterfaceFoundAtCreation) {
  engine.scenes().loadNow(3);
  engine.findPath("Shop")->getComponent<AdsHandler>()->showAD();
  EXPECT_EQ(takeCalls(), Calls{"ShowInterstitial"});

  // Without any ad interface the placements do nothing and say so.
  GameObject& bare = engine.createObject("Bare");
  // Switched off before the component is added, so that its creation waits until the ad interface
  // is gone.
  bare.setActive(false);
  auto& handler = bare.addComponent<AdsHandler>();
  engine.destroy(*engine.findPath("Ads"));
  // A frame is run so that the destroyed object is really gone before the handler looks for it.
  engine.runFrame(1.0 / 60.0);
  Log::drain();
  bare.setActive(true);  // created now: finds nothing
  handler.showAD();
  EXPECT_FALSE(handler.mediationHandler);
  // One line in total for the activation and the call together.
  EXPECT_EQ(Log::drain().size(), 1u);
}

TEST_F(FoundPlacementTest, IconHidersHideTheirIconEachTimeTheScreenOpens) {
  for (const char* type : {"hideAdicon", "disableicon"}) {
    SCOPED_TRACE(type);
    // The two types do the same job but name their icon field differently.
    std::string field = std::string(type) == "hideAdicon" ? "_adicon" : "iconad";
    auto roots = engine.scenes().addFromText(std::string(R"({ "objects": [
      { "name": "Icon" },
      { "name": "Screen", "active": false, "components": [{ "type": ")") +
                                                 type + R"(", ")" + field + R"(": "Icon" }] } ] })",
                                             "test.json");
    GameObject& icon = *roots[0];
    GameObject& screen = *roots[1];
    // The second opening shows that the icon is hidden on each activation and not just on the
    // first.
    for (int opening = 0; opening < 2; ++opening) {
      icon.setActive(true);  // something showed it
      screen.setActive(true);
      EXPECT_FALSE(icon.activeSelf());
      screen.setActive(false);
    }
    // Both go before the next type is tried, so that its "Icon" reference cannot resolve to the
    // old object.
    engine.destroy(icon);
    engine.destroy(screen);
    engine.runFrame(1.0 / 60.0);
  }
}

// --- placements that reach the ad manager ---

// The manager's own first interstitial request fails, so every request after it shows.
class ManagerPlacementTest : public RewardAdTest {
 protected:
  // The order matters: the network must refuse before the manager starts, and the one-second run
  // must outlast the 0.5 s latency. Only then is the network set to fill, so a test begins with no
  // ad in stock and its own request succeeds.
  void SetUp() override {
    configure(R"({"interstitial":{"result":"nofill","latency":0.5}})");
    startManager();
    runFor(1);
    ASSERT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NoInventory);
    configure(R"({"interstitial":{"result":"fill","latency":0.5}})");
    lines("");
  }
  AdLoadingStatus interstitialStatus() const { return MediationHandler::iAdStatus; }
};

// `fields` is JSON spliced into the component, `online` the state of the network and `requests`
// whether an interstitial is expected.
struct DirectCase {
  const char* name;
  const char* fields;
  bool online;
  bool requests;
};

class PlacementDirectInterstitial : public ManagerPlacementTest,
                                    public testing::WithParamInterface<DirectCase> {};

TEST_P(PlacementDirectInterstitial, RequestsAtOnceAndShowsAfterTime_R) {
  const DirectCase& c = GetParam();
  setOnline(c.online);
  runFor(1.1);  // the manager's connectivity flag follows
  load(std::string(R"({ "objects": [{ "name": "Menu", "components": [{ "type": "Ad_Int_MM", )") +
       c.fields + "}]}]}");
  EXPECT_EQ(lines("Direct AD Call").size(), 1u);
  // Checked before any more time runs, so the request must come with the load itself and not after
  // Time_R.
  EXPECT_EQ(interstitialStatus(),
            c.requests ? AdLoadingStatus::Loading : AdLoadingStatus::NoInventory);
  // The ad is filled after 0.5 s but must wait for Time_R = 3: nothing at 2.5 s, on screen by 3.5
  // s.
  runFor(2.5);
  EXPECT_EQ(fullScreen(), "");
  runFor(1);
  EXPECT_EQ(fullScreen(), c.requests ? "interstitial" : "");
  EXPECT_EQ(lines("GG >> Admob:iad:ShowCall").size(), c.requests ? 1u : 0u);
  // The "off" case sets both banner fields, and still no banner may appear.
  EXPECT_FALSE(AdmobAdsManager::isSmallBannerShowing);
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
}

// "offline" has the same fields as "on", so only the connection makes the difference. The lambda
// turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementDirectInterstitial,
    testing::Values(DirectCase{"on", R"("Int": true, "Time_R": 3)", true, true},
                    // The banner flags are only kept for the scene.
                    DirectCase{"off", R"("Int": false, "Bann": true, "MRec": true, "Time_R": 3)",
                               true, false},
                    DirectCase{"offline", R"("Int": true, "Time_R": 3)", false, false}),
    [](const testing::TestParamInfo<DirectCase>& i) { return std::string(i.param.name); });

TEST_F(ManagerPlacementTest, TheBannerCallsWaitForTheOnlineFlagExceptTheHide) {
  load(R"({ "objects": [{ "name": "Menu", "components": [{ "type": "Ad_Int_MM" }] }] })");
  auto& menu = component<ScreenInterstitial>("Menu");
  setOnline(false);
  runFor(1.1);  // the manager's connectivity flag follows
  menu.bann();
  menu.mrbann();
  EXPECT_FALSE(AdmobAdsManager::isSmallBannerShowing);
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);

  setOnline(true);
  runFor(1.1);
  menu.bann();
  menu.mrbann();
  // The flags change with the call itself, while the banners need the following second to load.
  EXPECT_TRUE(AdmobAdsManager::isSmallBannerShowing);
  EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
  runFor(1);
  EXPECT_EQ(network.screen().banners.size(), 2u);  // both loaded and shown

  setOnline(false);
  runFor(1.1);
  // Hiding works offline and takes away the medium rectangle only; the small banner stays.
  menu.hmrbann();
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
  EXPECT_TRUE(AdmobAdsManager::isSmallBannerShowing);
}

// The break starts inactive under an active parent, so a test opens it, and starts its clock, with
// setActive(true). The menu and the icon start hidden so that the handover can be seen.
const char* const kAdBreakScene = R"({ "objects": [
  { "name": "Pause", "children": [
    { "name": "AdBreak", "active": false, "components": [{ "type": "Load_Reward", "tIme": 5,
        "This_P": "Pause/AdBreak", "Next_P": "Pause/Menu", "Ad_Rec": "Pause/RecIcon" }] },
    { "name": "Menu", "active": false },
    { "name": "RecIcon", "active": false } ] } ] })";

TEST_F(ManagerPlacementTest, AnAdBreakShowsItsAdsInTurnThenHandsOver) {
  load(kAdBreakScene);
  auto& adBreak = component<AdBreakPause>("Pause/AdBreak");
  at("Pause/AdBreak").setActive(true);
  // The request goes out as the break opens, which leaves the ad time to load before its turn.
  EXPECT_EQ(interstitialStatus(), AdLoadingStatus::Loading);
  runFor(1.5);
  EXPECT_EQ(fullScreen(), "");
  runFor(1);  // 2.5 s
  EXPECT_EQ(fullScreen(), "interstitial");
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
  // The medium rectangle follows the interstitial, somewhere between 2.5 and 3.5 s.
  runFor(1);  // 3.5 s
  EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
  EXPECT_TRUE(adBreak.AD);
  EXPECT_TRUE(at("Pause/AdBreak").activeSelf());
  // At 5.5 s the 5 s of tIme have passed: the rectangle is hidden, the break closes itself, and
  // the menu and icon appear.
  runFor(2);  // 5.5 s
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
  EXPECT_FALSE(at("Pause/AdBreak").activeSelf());
  EXPECT_TRUE(at("Pause/Menu").activeSelf());
  EXPECT_TRUE(at("Pause/RecIcon").activeSelf());
  EXPECT_FALSE(adBreak.AD);
}

TEST_F(ManagerPlacementTest, AnAdBreakHandsOverWhileTheGameIsStopped) {
  load(kAdBreakScene);
  // With a time scale of 0 any wait counted in game time would never end, so the break has to run
  // on unscaled time.
  engine.setTimeScale(0);  // a crash stops the game before the break opens
  at("Pause/AdBreak").setActive(true);
  runFor(2.5);
  EXPECT_EQ(fullScreen(), "interstitial");
  network.act(AdUserAction::Close);
  // Brings the total to 5.5 s, past tIme, as in the test above.
  runFor(3);
  EXPECT_FALSE(at("Pause/AdBreak").activeSelf());
  EXPECT_TRUE(at("Pause/Menu").activeSelf());
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
}

TEST_F(ManagerPlacementTest, OfflineTheAdBreakHandsOverAtOnceWithoutAds) {
  setOnline(false);
  load(kAdBreakScene);
  at("Pause/AdBreak").setActive(true);
  // No frame runs between opening and this check, so the handover happens within the activation
  // itself.
  EXPECT_FALSE(at("Pause/AdBreak").activeSelf());
  EXPECT_TRUE(at("Pause/Menu").activeSelf());
  EXPECT_TRUE(at("Pause/RecIcon").activeSelf());
  // Longer than the whole break would last, to show that no ad step is still pending.
  runFor(6);
  // Still the status left by SetUp, so no interstitial was requested.
  EXPECT_EQ(interstitialStatus(), AdLoadingStatus::NoInventory);
  EXPECT_EQ(fullScreen(), "");
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
}

}  // namespace
}  // namespace hh::test
