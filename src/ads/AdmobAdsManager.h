#pragma once
// The app's single ad manager: consent, SDK start-up, both banner slots, interstitials, rewarded
// videos, app-open ads and the cross-promotion panels that stand in for them, on top of the
// advertising SDK (AdNetwork) and the consent SDK (ConsentService).
//
// Life. The manager sits on an object of the first scene; on creation it becomes `Instance()`
// and its object is kept across scene loads. A second manager (the first scene loaded again)
// destroys its own object and leaves `Instance()` alone, so exactly one manager runs.
//
// Threads. Every public operation runs on the main thread. SDK callbacks arrive on the SDK's
// own thread; there the manager only writes the atomic flags and statuses below, talks to the
// SDK and writes the log. Everything else (held ad objects, banner state, events, reward
// delegates, the preferences store, further loads) is handed to the main-thread dispatcher and
// runs at the next frame's dispatch step. Callbacks reach the manager through a link that its
// destruction cuts, so a late answer finds nothing to touch.
//
// Clock. Ages of app-open ads are measured on the device's wall clock (Application::wallClock),
// which counts time spent in the background or suspended; without one (headless runs) on the
// engine's unscaled clock, which runs while the game is paused and which tests and the driver
// move by running frames.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdEvent.h"
#include "ads/AdmobId.h"
#include "ads/MediationHandler.h"
#include "core/Handle.h"
#include "services/AdTypes.h"
#include "services/ConsentTypes.h"

namespace hh {

class AppOpenAd;
class BannerView;
class ConsentForm;
class FullScreenAd;
class InterstitialAd;
class RewardedAd;

class AdmobAdsManager : public MediationHandler {
 public:
  // An app-open ad older than this (seconds on the manager's clock) is no longer available.
  static constexpr double kAppOpenLifetime = 4.0 * 3600.0;
  // Seconds after a re-initialization before another one may start.
  static constexpr double kRetryWindow = 20.0;
  // Devices with more memory than this (MB) take the "showing ads" branch of the memory test.
  static constexpr int kMemoryThresholdMB = 1200;

  // --- scene set-up and state (declaration order of the design) ---
  bool Test_Ads = false;        // use the test ad units
  bool Internet = false;        // true while the device is online; written by Btn_Internet only
  bool Check_Firebase = false;  // the analytics gate's switch; FirebaseHandler opens it
  bool GDRP = false;            // not consulted
  AdmobId AndroidAdmob_ID;      // production units ("ads.units.android" in the settings)
  AdmobId IosAndroid_ID;        // second platform's units ("ads.units.ios"); not consulted
  AdmobId TestAdmob_ID;         // test units ("ads.units.test")
  AdmobId ADMOB_ID;             // the active units: TestAdmob_ID or AndroidAdmob_ID
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<BannerView> SmallBanner;
  std::shared_ptr<BannerView> MediumBanner;
  std::shared_ptr<RewardedAd> rewardBasedVideo;
  std::shared_ptr<AppOpenAd> appOpenAd;
  std::atomic<bool> isShowingAppOpenAd = false;  // written by the app-open opened callback
  double AppOpenAdloadTime = 0;                  // manager clock (utcNow), seconds
  int CPValue = 0;                               // not consulted
  bool canShowAppOpen = true;                    // gate of app-open loads and shows
  bool appopenLoaded = false;  // an app-open ad loaded and has not closed or failed since
  std::atomic<bool> isAdmobInitialized = false;  // the SDK's own adapter reported ready
  bool trytoInitializeOnceMore = true;           // a re-initialization may start
  bool isCP_MRec_Showing = false;
  bool isCP_SM_Showing = false;
  int CP_SM_lastShownIndex = -1;
  int CP_Interstitial_lastShownIndex = -1;
  std::vector<ObjectRef> CPMRec;
  std::vector<ObjectRef> CPInterstitial;
  std::vector<ObjectRef> CPSmallBanner;
  int CP_MRec_lastShownIndex = -1;
  ObjectRef RewardLoadingPanel;  // the rewarded-video waiting panel (RewardVideoWaitPanel)
  ObjectRef AppOpenLoading;      // not consulted
  std::shared_ptr<ConsentForm> _consentForm;

  // --- process-wide state ---
  // The live manager, or nullptr before the first scene created one (or after it went).
  static AdmobAdsManager* Instance();
  // The delegate of the latest rewarded show request; runs on the main thread on a reward.
  static inline RewardUserDelegate NotifyReward;
  static inline std::atomic<bool> isAdPlaying = false;  // an interstitial or rewarded is up
  static inline std::atomic<bool> Interstitial_Loaded = false;
  static inline bool InterstitialShowd = false;
  static inline AdEvent SM_ShowEvent;
  static inline bool isSmallBannerLoaded = false;   // the small view delivered an ad once
  static inline bool isSmallBannerShowing = false;  // the small banner is wanted on screen
  static inline AdEvent MRec_ShowEvent;
  static inline bool isMediumBannerLoaded = false;
  static inline bool isMRecShowing = false;
  static inline AdEvent RewardVideoLoadedEvent;
  static inline bool RewardVideoShowed = false;
  // An interstitial or rewarded video was put in front of the app; the next return to the
  // foreground brings no app-open ad and clears this.
  static inline bool ForeGroundedAD = false;

  // Every process-wide value above (and the nine load states) back to a fresh process's.
  static void resetStatics();

  // --- life cycle ---
  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  // --- start-up and consent (AdmobAdsManager.cpp) ---
  // Connectivity poll: refreshes `Internet`, logs "Internet == Yes" / "Internet == No" and runs
  // again 1 second of scaled time later.
  void Btn_Internet();
  void Init();       // starts SDK initialization
  void initAdmob();  // Init inside a guard that logs "E_Admob_Initialization"
  // Tells the adapter `className` that it may run: the mediation network gets the consent the
  // consent SDK has recorded; the SDK's own entry opens every load.
  void MediationAdapterConsent(const std::string& className);
  void TryingtoInitializedAgain();  // at most one extra initialization per kRetryWindow
  void CanTryAgain();
  void GetGDPR_Consent();
  void CheckGDPRConsentObtained();  // asks again while consent is not stored and online
  void OnConsentInfoUpdated(const std::optional<FormError>& error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error);
  void OnShowForm(const std::optional<FormError>& error);
  void showLoading() override;  // only logs
  void hideLoading();           // only logs

  // --- banners and medium rectangles (AdmobAdsManagerBanners.cpp) ---
  void LoadSmallBanner() override;
  void LoadMediumBanner() override;
  bool IsSmallBannerReady() override;
  bool IsMediumBannerReady() override;
  // Marks the slot wanted; shows it now when loaded, else a cross-promotion panel until it is.
  void ShowSmallBanner();
  void ShowMediumBanner();
  // Shows a loaded banner at `position`; needs the SDK.
  void ShowSmallBanner(AdPosition position) override;
  void ShowMediumBanner(AdPosition position) override;
  void HideSmallBannerEvent() override;
  void HideMediumBannerEvent() override;
  void Create_SmallBannerView();
  void Create_MediumBannerView();
  void BindSmallBannerEvents();
  void BindMediumBannerEvents();
  // SDK callback context: each only hands its fixed action to the main thread.
  void SmallBanner_HandleOnAdLoaded();
  void MediumBanner_HandleOnAdLoaded();
  void SmallBanner_HandleOnAdFailedToLoad(const std::optional<AdError>& error);
  void MediumBanner_HandleOnAdFailedToLoad(const std::optional<AdError>& error);
  void ShowCrossPermotion_SmallBanner();
  void ShowCrossPermotion_MediumBanner();
  void Hide_CP_SmallBanner();
  void Hide_CP_MediumBanner();

  // --- interstitials and rewarded videos (AdmobAdsManagerFullScreen.cpp) ---
  // An interstitial, rewarded video or app-open ad of this manager is on screen. No show of
  // another full-screen ad is requested then: the shows below do nothing while this holds.
  bool IsFullScreenAdShowing() const;
  void LoadInterstitial() override;
  bool IsInterstitialAdReady() override;
  void ShowInterstitial() override;
  void DestroyInterAd();
  void LoadRewardedVideo() override;
  bool IsRewardedAdReady() override;
  // Stores `reward` in NotifyReward, then shows the rewarded video if one is ready. The
  // delegate runs on the main thread, only when the player earns the reward. While another
  // full-screen ad is on screen nothing is stored or shown (the ad on screen keeps its delegate).
  void ShowRewardedVideo(RewardUserDelegate reward) override;
  void ShowRewardedVideoBtnEvent();
  void EventGiveReward();  // logs "Reward Successfully Given!"
  void DestroyRewardAd();
  void ShowRewardVideo2x(bool showMRecAfter);
  void CloseRewardVideoNotification();
  // The rewarded-video waiting panel or its outcome message is on screen.
  bool IsRewardPanelOpen() const;
  void RewardAdReadytoShow();
  void ShowCrossPermotion_Interstitial();
  void HideAllBannersOn_CpInterstitial();
  void Close_CP_Interstitial(GameObject* panel);
  void RegisterInterstitialEvents(InterstitialAd& ad);
  void RegisterRewardEvents(RewardedAd& ad);

  // --- app-open ads (AdmobAdsManagerAppOpen.cpp) ---
  void LoadAppOpenAd() override;
  bool IsAppOpenAdAvailable();
  void ShowAppOpenAd() override;
  void DestroyAd();
  void RegisterAppOpenEvents(AppOpenAd& ad);

  // The manager's clock in seconds: the device's wall clock, or the engine's unscaled clock
  // where there is none.
  double utcNow() const;

  static void bind(TypeBuilder<AdmobAdsManager>& t);

 private:
  // What SDK callbacks hold instead of the manager: cut when the manager is destroyed.
  struct Link {
    std::atomic<AdmobAdsManager*> manager = nullptr;
  };
  using LinkPtr = std::shared_ptr<Link>;

  // Runs `f` on the manager on the main thread at the next dispatch step, if it still exists.
  void onMainThread(std::function<void(AdmobAdsManager&)> f) const;
  static void onMainThread(const LinkPtr& link, std::function<void(AdmobAdsManager&)> f);
  void initialized(const AdapterStatusMap& adapters);
  void memoryTest();
  void handOverMediationConsent();
  void storeConsent();
  void SmallBannerLoaded();
  void SmallBannerFailed();
  void MediumBannerLoaded();
  void MediumBannerFailed();
  void interstitialLoaded(std::shared_ptr<InterstitialAd> ad);
  void rewardedLoaded(std::shared_ptr<RewardedAd> ad);
  void appOpenLoaded(std::shared_ptr<AppOpenAd> ad);
  void appOpenGone(const FullScreenAd* ad, bool closed);
  void rewardEarned(const AdReward& reward);
  void Close_CP_InterstitialAt(const std::string& path);

  static Ref<AdmobAdsManager> instance_;
  LinkPtr link_;
  // The held ad of each full-screen format is on screen (shown, not yet closed or failed);
  // a load never releases it then.
  std::atomic<bool> interstitialOnScreen_ = false;
  std::atomic<bool> rewardedOnScreen_ = false;
  // The mediation network's adapter reported ready; later consent changes reach it too.
  std::atomic<bool> mediationReady_ = false;
};

}  // namespace hh
