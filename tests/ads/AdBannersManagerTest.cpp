// The ad manager's banner slots: the load state table of both slots with their log lines, the
// wanted flag that brings a late banner on screen, shows at a position, and the
// cross-promotion panels' rotation.

#include "AdsManagerFixture.h"

#include <nlohmann/json.hpp>
#include "core/GameObject.h"
#include "services/BannerView.h"

namespace hh::test {
namespace {

// What differs between the two slots.
struct Slot {
  const char* name;
  const char* plan;  // the network's format name
  // Member pointers let one test body drive either slot: (m.*s.load)() calls LoadSmallBanner for
  // kSmall and LoadMediumBanner for kMedium.
  void (AdmobAdsManager::*load)();
  bool (AdmobAdsManager::*ready)();
  std::shared_ptr<BannerView> AdmobAdsManager::*view;
  // Points at a static status, which outlives a manager; tests that create several reset the
  // statics in between.
  std::atomic<AdLoadingStatus>* status;
  // Where a wanted banner appears by default. It also tells the slots apart where a test has to
  // call methods of one slot by name.
  AdPosition position;
  std::vector<std::string> requestLines;  // a load that sends a request
  std::vector<std::string> busyLines;     // a load while one is in flight
  std::vector<std::string> loadedLines;   // a load after an ad has arrived once
  // The first answer and later refreshes are logged with different words, so each outcome has two
  // texts.
  const char* firstLoaded;
  const char* refreshed;
  const char* firstFailed;
  const char* refreshFailed;
};

const Slot kSmall{
    "small banner",
    "banner",
    &AdmobAdsManager::LoadSmallBanner,
    &AdmobAdsManager::IsSmallBannerReady,
    &AdmobAdsManager::SmallBanner,
    &MediationHandler::smallBannerStatus,
    AdPosition::Top,
    {"Small Banner Loading Request Send", "Creating banner view.", "Banner view created."},
    {"NotLoading return"},
    {"Banner is Already loaded"},
    "GG >> Admob:smallBanner:Loaded",
    "SmallBanner:Refreshed Success",
    "GG >> Admob:smallBanner:Failed to Load",
    "SmallBanner:Refresh_Failed"};
// This slot logs its loading call before it finds an ad already loaded, hence two loadedLines, and
// turns a load away without a line while one is in flight, hence the empty busyLines.
const Slot kMedium{"medium rectangle",
                   "mrec",
                   &AdmobAdsManager::LoadMediumBanner,
                   &AdmobAdsManager::IsMediumBannerReady,
                   &AdmobAdsManager::MediumBanner,
                   &MediationHandler::mediumBannerStatus,
                   AdPosition::BottomLeft,
                   {"Loading Call MRec "},
                   {},
                   {"Loading Call MRec ", "Loading Call Skip: MRec is Already Loaded"},
                   "MRec:Loaded_",
                   "New MRec Loaded ,Previous replaced",
                   "MRec:Failed to Load",
                   "MRec:Refresh_Failed"};

// Runs each test below once for each slot, with the helpers picking the methods, status and
// network format from the parameter.
class BannersManagerTest : public AdsManagerTest, public testing::WithParamInterface<Slot> {
 protected:
  void plan(const std::string& json) {
    // Puts the settings under the slot's format name: for kSmall, {"result": "fill"} becomes
    // {"banner": {"result": "fill"}}.
    network.configure(nlohmann::json{{GetParam().plan, nlohmann::json::parse(json)}});
  }
  void load(AdmobAdsManager& m) { (m.*GetParam().load)(); }
  AdLoadingStatus status() { return *GetParam().status; }
  // Where the slot's banner is on screen, if it is.
  std::optional<AdPosition> onScreen() {
    for (const AdScreen::Banner& b : network.screen().banners) {
      bool medium = b.size == AdSize::MediumRectangle;
      // The screen lists both slots' banners together, and only the size tells them apart. The
      // std::string makes this a comparison of text; two plain char pointers would compare
      // addresses.
      if (medium == (GetParam().plan == std::string("mrec"))) return b.position;
    }
    return std::nullopt;
  }
};

// Calls load in three states, before a request, during it and after the ad has come, and expects
// only the first call to send anything.
TEST_P(BannersManagerTest, FirstLoadFillsAndLaterLoadsSendNothing) {
  const Slot& s = GetParam();
  AdmobAdsManager& m = ready();
  load(m);
  EXPECT_EQ(lines(), s.requestLines);
  EXPECT_EQ(status(), AdLoadingStatus::Loading);
  load(m);
  EXPECT_EQ(lines(), s.busyLines);
  runFor(0.5);
  EXPECT_EQ(lines(), std::vector<std::string>{s.firstLoaded});
  EXPECT_EQ(status(), AdLoadingStatus::Loaded);
  EXPECT_TRUE((m.*s.ready)());
  EXPECT_FALSE(onScreen()) << "a banner that loads never comes on screen by itself";
  load(m);
  EXPECT_EQ(lines(), s.loadedLines);
  // Nothing is left waiting, so the last load sent no request of its own.
  EXPECT_EQ(network.unansweredRequests(), 0);
}

// A first load that fails must leave the slot open to another try, and that try has to reuse the
// banner view already created.
TEST_P(BannersManagerTest, FailedFirstLoadLetsTheNextLoadAskAgainThroughTheSameView) {
  const Slot& s = GetParam();
  for (const char* result : {"nofill", "error", "null"}) {
    SCOPED_TRACE(result);
    AdmobAdsManager& m = ready();
    // Builds, for example, {"result": "nofill"}.
    plan(std::string(R"({"result": ")") + result + "\"}");
    load(m);
    runFor(0.5);
    std::vector<std::string> l = lines();
    // Only the last line is compared, because the lines of the request come before it.
    EXPECT_EQ(l.back(), s.firstFailed);
    EXPECT_EQ(status(), AdLoadingStatus::NoInventory);
    EXPECT_FALSE((m.*s.ready)());
    // Taken after the failure and compared after the second load, to show that the view was not
    // created anew.
    BannerView* view = (m.*s.view).get();
    plan(R"({"result": "fill"})");
    load(m);
    runFor(0.5);
    EXPECT_EQ((m.*s.view).get(), view);
    EXPECT_TRUE((m.*s.ready)());
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

TEST_P(BannersManagerTest, RefreshesKeepTheSlotLoadedWhetherTheyFillOrFail) {
  const Slot& s = GetParam();
  AdmobAdsManager& m = ready();
  plan(R"({"result": "fill", "refresh": 10})");
  load(m);
  runFor(0.5);
  lines();
  // The first ad came within the half second above, so this stretch holds exactly one refresh.
  runFor(10.0);
  EXPECT_EQ(lines(), std::vector<std::string>{s.refreshed});
  EXPECT_EQ(status(), AdLoadingStatus::Loaded);
  plan(R"({"result": "nofill", "refresh": 10})");
  runFor(20.0);  // the refresh already queued fills; the next fails
  EXPECT_EQ(lines(), (std::vector<std::string>{s.refreshed, s.refreshFailed}));
  // The status follows the latest answer, here a failed refresh, while the slot still counts as
  // ready because the earlier ad remains. A load therefore reports it as already loaded.
  EXPECT_EQ(status(), AdLoadingStatus::NoInventory);
  EXPECT_TRUE((m.*s.ready)());
  load(m);
  EXPECT_EQ(lines(), s.loadedLines);
}

// Takes away the network and then the SDK, one at a time, so that each check is seen to stop the
// load by itself.
TEST_P(BannersManagerTest, LoadsNeedTheSdkAndTheNetwork) {
  const Slot& s = GetParam();
  AdmobAdsManager& m = ready();
  setOnline(false);
  load(m);
  EXPECT_EQ(lines(), std::vector<std::string>{}) << "offline: silent";
  setOnline(true);
  m.isAdmobInitialized = false;
  load(m);
  EXPECT_EQ(lines(), s.busyLines) << "SDK not ready: as when a load is in flight";
  // Neither attempt got far enough to mark the slot as loading.
  EXPECT_EQ(status(), AdLoadingStatus::NotLoaded);
}

// The show comes before any load, so it can only record that the banner is wanted. The ad's
// arrival then acts on that wish, unless a hide has withdrawn it.
TEST_P(BannersManagerTest, WantedBannerComesOnScreenWhenItLoadsUnlessHiddenFirst) {
  const Slot& s = GetParam();
  for (bool hideFirst : {false, true}) {
    SCOPED_TRACE(hideFirst);
    AdmobAdsManager& m = ready();
    // Show and hide are not in Slot, so the position picks the methods: Top means the small
    // banner.
    if (s.position == AdPosition::Top) {
      m.ShowSmallBanner();
      if (hideFirst) m.HideSmallBannerEvent();
    } else {
      m.ShowMediumBanner();
      if (hideFirst) m.HideMediumBannerEvent();
    }
    load(m);
    runFor(0.5);
    // An empty optional stands for no banner of this slot on screen.
    EXPECT_EQ(onScreen(), hideFirst ? std::nullopt : std::optional<AdPosition>(s.position));
    engine.destroy(m.gameObject());
    frames(1);
    AdmobAdsManager::resetStatics();
  }
}

INSTANTIATE_TEST_SUITE_P(Slots, BannersManagerTest, testing::Values(kSmall, kMedium),
                         [](const testing::TestParamInfo<Slot>& i) {
                           // Names the tests by format, since a test name may hold only letters,
                           // digits and underscores and the name field has a space in it.
                           return std::string(i.param.plan);
                         });

using BannerShowManagerTest = AdsManagerTest;

// Before a load, each show logs an error and displays nothing; after it, each show hides its slot
// first, even with no banner up yet, and then displays it.
TEST_F(BannerShowManagerTest, ShowAtAPositionHidesFirstThenDisplays) {
  AdmobAdsManager& m = ready();
  m.ShowMediumBanner(AdPosition::BottomLeft);
  EXPECT_EQ(lines(),
            std::vector<std::string>{"Error Trying to show MRec CustomFirst_Ecpm ButNot Loaded"});
  m.ShowSmallBanner(AdPosition::Top);
  EXPECT_EQ(lines(),
            std::vector<std::string>{"Error Trying to show CustomFirst_Ecpm ButNot Loaded"});
  m.LoadMediumBanner();
  m.LoadSmallBanner();
  runFor(0.5);
  // Drops the loading lines, so the order checked below is that of the two shows alone.
  lines();
  m.ShowMediumBanner(AdPosition::BottomLeft);
  m.ShowSmallBanner(AdPosition::Top);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "GG >> Admob:mediumBanner:Hide", "MRec :WillDisplay_CustomFirst_Ecpm",
                         "GG >> Admob:smallBanner:Hide", "GG >> Admob:smallBanner:WillDisplay"}));
  EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
  EXPECT_TRUE(AdmobAdsManager::isSmallBannerShowing);
  // The slots are independent: showing the small banner leaves the medium one on screen.
  EXPECT_EQ(network.screen().banners.size(), 2u);
}

TEST_F(BannerShowManagerTest, HideThroughTheBaseInterfaceReachesTheManager) {
  AdmobAdsManager& m = ready();
  m.LoadMediumBanner();
  runFor(0.5);
  m.ShowMediumBanner();
  ASSERT_EQ(network.screen().banners.size(), 1u);
  lines();
  // The call below goes through the base type, as code that knows only MediationHandler would make
  // it, and must still reach the manager's own hide.
  MediationHandler& ads = m;
  ads.hideMediumBanner();
  EXPECT_EQ(lines(), std::vector<std::string>{"GG >> Admob:mediumBanner:Hide"});
  EXPECT_TRUE(network.screen().banners.empty());
  EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
}

class CrossPromotionManagerTest : public AdsManagerTest {
 protected:
  // A manager with `count` panels in each cross-promotion array, all inactive.
  AdmobAdsManager& withPanels(int count) {
    // The panels are added in the callback given to create, which receives the manager to be set
    // up.
    return create(1, [&](AdmobAdsManager& m) {
      for (auto* list : {&m.CPSmallBanner, &m.CPMRec, &m.CPInterstitial}) {
        for (int i = 0; i < count; ++i) {
          GameObject& panel = engine.createObject("CP" + std::to_string(i));
          // Starts inactive, so a panel found active later was switched on by the manager.
          panel.setActive(false);
          list->push_back(&panel);
        }
      }
    });
  }
  static std::vector<bool> active(const std::vector<ObjectRef>& panels) {
    std::vector<bool> out;
    for (const ObjectRef& p : panels)
      out.push_back(p.get()->activeSelf());
    return out;
  }
};

TEST_F(CrossPromotionManagerTest, BannerFallbacksRotateThroughThePanels) {
  GRS_AdIDs::UseCrossPermotion = true;
  // Neither format gets an ad, so each show below has to fall back on a panel.
  configure(R"({"banner": {"result": "nofill"}, "mrec": {"result": "nofill"}})");
  AdmobAdsManager& m = withPanels(3);
  runFor(1.1);
  // Four rounds over three panels: the last one proves that the rotation wraps from the third
  // panel back to the first.
  const std::vector<std::vector<bool>> expected = {
      {true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}};
  for (const auto& e : expected) {
    m.ShowSmallBanner();
    m.ShowMediumBanner();
    EXPECT_EQ(active(m.CPSmallBanner), e);
    EXPECT_EQ(active(m.CPMRec), e);
  }
  EXPECT_TRUE(m.isCP_SM_Showing);
  // Hiding switches off the panel that was showing, so no panel of the small slot stays active.
  m.HideSmallBannerEvent();
  EXPECT_EQ(active(m.CPSmallBanner), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(m.isCP_SM_Showing);
}

// Covers both reasons for showing no panel: first the panels exist but cross-promotion has not
// been switched on, then it is on but the lists are empty.
TEST_F(CrossPromotionManagerTest, NoPanelWhenSwitchedOffOrNoneAreSetUp) {
  AdmobAdsManager& m = withPanels(2);
  runFor(1.1);
  m.ShowSmallBanner();
  m.ShowMediumBanner();
  m.ShowCrossPermotion_Interstitial();
  EXPECT_EQ(active(m.CPSmallBanner), (std::vector<bool>{false, false}));
  EXPECT_EQ(active(m.CPMRec), (std::vector<bool>{false, false}));
  EXPECT_EQ(active(m.CPInterstitial), (std::vector<bool>{false, false}));
  // The full-screen panel stops time while it is up, so with no panel shown the scale has to stay
  // at 1, or nothing would be there to close and start the game again.
  EXPECT_EQ(engine.timeScale(), 1.0f);

  GRS_AdIDs::UseCrossPermotion = true;
  m.CPSmallBanner.clear();
  m.CPMRec.clear();
  m.CPInterstitial.clear();
  // Drops the lines of the first half, so the messages found below come from the empty lists.
  lines();
  m.ShowSmallBanner();
  m.ShowMediumBanner();
  m.ShowCrossPermotion_Interstitial();
  std::vector<std::string> l = lines();
  EXPECT_TRUE(contains(l, "No CP_SmallBanner available."));
  EXPECT_TRUE(contains(l, "No CP_MRec available."));
  EXPECT_TRUE(contains(l, "No CP_Interstitial available."));
  EXPECT_FALSE(m.isCP_SM_Showing);
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

// Sets up one real banner and one panel, then opens and closes the full-screen panel three times
// to see that each kind is covered and restored in its own way.
TEST_F(CrossPromotionManagerTest, FullScreenPanelPausesTheGameAndBringsTheBannersBack) {
  GRS_AdIDs::UseCrossPermotion = true;
  // Only the medium format is refused; the small slot gets a real ad.
  configure(R"({"mrec": {"result": "nofill"}})");
  AdmobAdsManager& m = withPanels(2);
  runFor(1.1);
  m.LoadSmallBanner();
  m.LoadMediumBanner();
  runFor(0.5);
  m.ShowSmallBanner();   // loaded: the real banner at the top
  m.ShowMediumBanner();  // not loaded: its first cross-promotion panel
  ASSERT_EQ(network.screen().banners.size(), 1u);
  ASSERT_TRUE(m.isCP_MRec_Showing);

  // With two panels, the third round is the one that shows the wrap back to the first.
  const std::vector<std::vector<bool>> expected = {{true, false}, {false, true}, {true, false}};
  for (const auto& e : expected) {
    m.ShowCrossPermotion_Interstitial();
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_EQ(active(m.CPInterstitial), e);
    EXPECT_TRUE(network.screen().banners.empty()) << "the real banner is covered";
    EXPECT_TRUE(AdmobAdsManager::isSmallBannerShowing) << "and still wanted";
    EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
    EXPECT_TRUE(active(m.CPMRec)[0]) << "the medium panel stays under it";
    // Closes the panel the manager has just opened, found through the index it keeps of the last
    // one shown.
    m.Close_CP_Interstitial(
        m.CPInterstitial[static_cast<std::size_t>(m.CP_Interstitial_lastShownIndex)].get());
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(active(m.CPInterstitial), (std::vector<bool>{false, false}));
    // The small banner returns without a new show call, because it was still marked as showing
    // while covered.
    ASSERT_EQ(network.screen().banners.size(), 1u);
    EXPECT_EQ(network.screen().banners[0].position, AdPosition::Top);
    // The medium slot's flag went down while the full-screen panel was up and is raised again by
    // the close.
    EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
  }
}

}  // namespace
}  // namespace hh::test
