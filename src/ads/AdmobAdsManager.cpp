#include "ads/AdmobAdsManager.h"

// [SECTION] Process-wide state
// [SECTION] Creation, first frame, destruction
// [SECTION] Memory test and connectivity poll
// [SECTION] SDK initialization and the mediation consent hand-over
// [SECTION] Re-initialization retry
// [SECTION] Consent flow
// [SECTION] Return to the foreground
// [SECTION] Main-thread hand-over and clock
// [SECTION] Bindings
//
// Banners: AdmobAdsManagerBanners.cpp. Interstitials, rewarded videos and the full-screen
// cross-promotion panel: AdmobAdsManagerFullScreen.cpp. App-open ads: AdmobAdsManagerAppOpen.cpp.

#include <algorithm>
#include <cctype>

#include "ads/GRS_AdIDs.h"
#include "ads/Logging.h"
#include "core/TypeBuilder.h"
#include "scene/SceneManager.h"
#include "scene/Settings.h"
#include "services/AdNetwork.h"
#include "services/AppOpenAd.h"
#include "services/BannerView.h"
#include "services/ConsentForm.h"
#include "services/ConsentService.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace hh {

namespace {

constexpr const char* kConsentKey = "GDPRConsentAd";

// The consent the player gave, as the consent SDK has recorded it: obtained (or not required)
// and not limited to non-personalised ads by a decline.
bool consentGranted() {
  ConsentService* consent = ConsentService::current();
  if (!consent) return false;
  ConsentStatus s = consent->consentStatus();
  bool answered = s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
  return answered && consent->personalizedAdsAllowed();
}

// 32 upper-case hexadecimal characters, as the consent SDK expects a hashed device id.
bool isHashedDeviceId(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

// [SECTION] Process-wide state

Ref<AdmobAdsManager> AdmobAdsManager::instance_;

AdmobAdsManager* AdmobAdsManager::Instance() {
  return instance_.get();
}

void AdmobAdsManager::resetStatics() {
  MediationHandler::resetStatuses();
  NotifyReward = nullptr;
  isAdPlaying = false;
  Interstitial_Loaded = false;
  InterstitialShowd = false;
  SM_ShowEvent.clear();
  isSmallBannerLoaded = false;
  isSmallBannerShowing = false;
  MRec_ShowEvent.clear();
  isMediumBannerLoaded = false;
  isMRecShowing = false;
  RewardVideoLoadedEvent.clear();
  RewardVideoShowed = false;
  ForeGroundedAD = false;
}

// [SECTION] Creation, first frame, destruction

void AdmobAdsManager::awake() {
  if (AdmobAdsManager* existing = Instance(); existing && existing != this) {
    Log::debug("GG >> a second ad manager was created on '" + gameObject().name() +
               "'; it removes itself and the first one stays");
    engine().destroy(gameObject());
    return;
  }
  instance_ = this;
  link_ = std::make_shared<Link>();
  link_->manager = this;
  engine().keepAcrossLoads(gameObject());
  const Settings& settings = Settings::global();
  AndroidAdmob_ID = AdmobId::fromSettings(settings, "ads.units.android");
  IosAndroid_ID = AdmobId::fromSettings(settings, "ads.units.ios");
  TestAdmob_ID = AdmobId::fromSettings(settings, "ads.units.test");
  GetGDPR_Consent();
  memoryTest();
  ADMOB_ID = Test_Ads ? TestAdmob_ID : AndroidAdmob_ID;
  Btn_Internet();
}

void AdmobAdsManager::start() {
  if (Instance() != this) return;
  // Subscribers reach the manager through its handle, so an event raised after it is gone
  // does nothing.
  Ref<AdmobAdsManager> self(this);
  SM_ShowEvent.clear();
  SM_ShowEvent.subscribe([self] {
    if (AdmobAdsManager* m = self.get()) m->ShowSmallBanner();
  });
  MRec_ShowEvent.clear();
  MRec_ShowEvent.subscribe([self] {
    if (AdmobAdsManager* m = self.get()) m->ShowMediumBanner();
  });
  RewardVideoLoadedEvent.clear();
  RewardVideoLoadedEvent.subscribe([self] {
    if (AdmobAdsManager* m = self.get()) m->RewardAdReadytoShow();
  });
  Init();
}

void AdmobAdsManager::onDestroy() {
  if (link_) link_->manager = nullptr;
  if (Instance() == this) instance_ = nullptr;
}

// [SECTION] Memory test and connectivity poll

void AdmobAdsManager::memoryTest() {
  int memory = engine().app().systemMemoryMB();
  if (memory <= kMemoryThresholdMB) {
    Logging::Log("GG >> System Memory is less than or equal to 1024, Not Showing Ads");
    return;
  }
  Logging::Log("GG >> System Memory is greater than 1024, Showing Ads- Memory Size_" +
               std::to_string(memory));
  Interstitial_Loaded = false;
  isSmallBannerLoaded = false;
  isMediumBannerLoaded = false;
  isMRecShowing = false;
  isSmallBannerShowing = false;
  canShowAppOpen = true;
}

void AdmobAdsManager::Btn_Internet() {
  Internet = engine().app().online();
  Logging::Log(Internet ? "Internet == Yes" : "Internet == No");
  invoke(&AdmobAdsManager::Btn_Internet, 1.0);
}

// [SECTION] SDK initialization and the mediation consent hand-over

void AdmobAdsManager::Init() {
  Logging::Log("GG >> Admob:Start_Initializing");
  AdNetwork* network = AdNetwork::current();
  if (!network) {
    Log::error("GG >> no advertising SDK to initialize");
    return;
  }
  LinkPtr link = link_;
  network->initialize([link](const AdapterStatusMap& adapters) {
    if (AdmobAdsManager* m = link->manager.load()) m->initialized(adapters);
  });
}

void AdmobAdsManager::initAdmob() {
  try {
    Init();
  } catch (const std::exception&) {
    Logging::Log("E_Admob_Initialization");
  }
}

// SDK callback context.
void AdmobAdsManager::initialized(const AdapterStatusMap& adapters) {
  Logging::Log("GG >> Admob:Initialized");
  for (const auto& [className, status] : adapters) {
    if (!status.ready) {
      Logging::Log("GG >> Adapter: " + status.description + " not ready.Name=" + className);
      continue;
    }
    Logging::Log("GG >> Adapter: " + className + " is initialized.");
    MediationAdapterConsent(className);
  }
}

// Runs in the SDK callback context. The loads it asks for are main-thread operations, so they
// are handed to the main thread.
void AdmobAdsManager::MediationAdapterConsent(const std::string& className) {
  if (className.find(AdNetwork::kMediationKeyword) != std::string::npos) {
    mediationReady_ = true;
    handOverMediationConsent();
  }
  if (className.find(AdNetwork::kCoreAdapter) != std::string::npos) {
    Logging::Log("GG >> Admob consent is send");
    isAdmobInitialized = true;
    onMainThread([](AdmobAdsManager& m) {
      MediationHandler& ads = m;
      ads.LoadInterstitial();
      ads.LoadAppOpenAd();
    });
  }
}

// The mediation network hears exactly what the player agreed to: consent obtained, or not
// required where the player lives. Anything else (a decline, required, unknown, no consent
// SDK) is no.
void AdmobAdsManager::handOverMediationConsent() {
  AdNetwork* network = AdNetwork::current();
  if (!network) return;
  bool granted = consentGranted();
  network->setMediationConsent(granted);
  Logging::Log(std::string("GG >> Mediation: ") + AdNetwork::kMediationKeyword +
               " initialized, user consent " + (granted ? "granted" : "not granted"));
}

// [SECTION] Re-initialization retry

void AdmobAdsManager::TryingtoInitializedAgain() {
  if (isAdmobInitialized || !engine().app().online() || !trytoInitializeOnceMore) return;
  trytoInitializeOnceMore = false;
  Init();
  invoke(&AdmobAdsManager::CanTryAgain, kRetryWindow);
}

void AdmobAdsManager::CanTryAgain() {
  trytoInitializeOnceMore = true;
}

// [SECTION] Consent flow
// Consent callbacks arrive on the consent SDK's thread and are handed to the main thread: they
// write the preferences store and keep the form.

void AdmobAdsManager::GetGDPR_Consent() {
  ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.debugSettings.debugGeography = DebugGeography::EEA;
  std::string deviceId = Settings::global().string("ads.testDeviceHashedId");
  if (isHashedDeviceId(deviceId)) {
    parameters.debugSettings.testDeviceHashedIds.push_back(deviceId);
  } else {
    Log::debug(
        "GG >> ads.testDeviceHashedId is not 32 upper-case hexadecimal characters; "
        "no test device is named");
  }
  Logging::Log("Call ConsentInfoUpdate");
  ConsentService* consent = ConsentService::current();
  if (!consent) {
    Log::error("GG >> no consent SDK to ask");
    return;
  }
  LinkPtr link = link_;
  consent->requestConsentInfoUpdate(parameters, [link](const std::optional<FormError>& error) {
    onMainThread(link, [error](AdmobAdsManager& m) { m.OnConsentInfoUpdated(error); });
  });
}

void AdmobAdsManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
  if (error) {
    Logging::Log("Error On OnConsentInfoUpdated");
    Logging::Log(error->toString());
    Log::error(error->toString());
    return;
  }
  Logging::Log("OnConsentInfoUpdated run");
  ConsentService* consent = ConsentService::current();
  if (consent && consent->isConsentFormAvailable()) LoadConsentForm();
}

void AdmobAdsManager::LoadConsentForm() {
  Logging::Log("OnLoading call ConsentForm");
  ConsentService* consent = ConsentService::current();
  if (!consent) return;
  LinkPtr link = link_;
  consent->loadConsentForm(
      [link](std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error) {
        onMainThread(link, [form, error](AdmobAdsManager& m) { m.OnLoadConsentForm(form, error); });
      });
}

void AdmobAdsManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> form,
                                        const std::optional<FormError>& error) {
  if (error) {
    Logging::Log("Error On OnLoadConsentForm");
    Log::error(error->toString());
    return;
  }
  Logging::Log("OnLoadConsentForm run");
  _consentForm = std::move(form);
  ConsentService* consent = ConsentService::current();
  if (!consent) return;
  // The status is read afresh for each test: showing the form may change it.
  if (consent->consentStatus() == ConsentStatus::Required && _consentForm) {
    LinkPtr link = link_;
    _consentForm->show([link](const std::optional<FormError>& e) {
      onMainThread(link, [e](AdmobAdsManager& m) { m.OnShowForm(e); });
    });
  }
  if (consent->consentStatus() == ConsentStatus::Obtained) {
    storeConsent();
    Logging::Log(" Consent Obtained ///");
  }
  if (consent->consentStatus() == ConsentStatus::NotRequired) storeConsent();
  if (consent->consentStatus() == ConsentStatus::Unknown) {
    Logging::Log("Error On Geting Consent Unknown");
  }
}

// An answer (or consent not being required) is stored for good; a mediation network that
// started before the player answered hears the answer now, if it differs from what it was told.
void AdmobAdsManager::storeConsent() {
  engine().prefs().setInt(kConsentKey, 1);
  AdNetwork* network = AdNetwork::current();
  bool granted = consentGranted();
  if (!mediationReady_ || !network || network->mediationConsent() == granted) return;
  network->setMediationConsent(granted);
  Logging::Log(std::string("GG >> Mediation: ") + AdNetwork::kMediationKeyword +
               " user consent updated to " + (granted ? "granted" : "not granted"));
}

void AdmobAdsManager::OnShowForm(const std::optional<FormError>& error) {
  if (error) {
    Logging::Log("Error On OnShowForm");
    Log::error(error->toString());
    return;
  }
  Logging::Log("OnShowForm run");
  LoadConsentForm();
}

void AdmobAdsManager::CheckGDPRConsentObtained() {
  if (engine().prefs().getInt(kConsentKey) == 0 && engine().app().online()) GetGDPR_Consent();
}

void AdmobAdsManager::showLoading() {
  Logging::Log("GG >> Showing loading Screen for App Open AD");
}

void AdmobAdsManager::hideLoading() {
  Logging::Log("GG >> Hiding loading Screen After App Open AD");
}

// [SECTION] Return to the foreground

void AdmobAdsManager::onApplicationPause(bool paused) {
  if (paused) return;
  if (engine().scenes().activeSceneIndex() == 0) return;
  if (ForeGroundedAD) {
    ForeGroundedAD = false;  // back from our own interstitial or rewarded video
    return;
  }
  // An ad that expired while the app was away is not shown: the load releases it and asks anew.
  MediationHandler& ads = *this;
  if (appopenLoaded && IsAppOpenAdAvailable()) {
    ads.ShowAppOpenAd();
  } else {
    ads.LoadAppOpenAd();
  }
}

// [SECTION] Main-thread hand-over and clock

void AdmobAdsManager::onMainThread(const LinkPtr& link, std::function<void(AdmobAdsManager&)> f) {
  AdNetwork* network = AdNetwork::current();
  if (!network || !link) {
    Log::error("GG >> no advertising SDK to hand work to the main thread; it is dropped");
    return;
  }
  network->runOnMainThread([link, f = std::move(f)] {
    if (AdmobAdsManager* m = link->manager.load()) f(*m);
  });
}

void AdmobAdsManager::onMainThread(std::function<void(AdmobAdsManager&)> f) const {
  onMainThread(link_, std::move(f));
}

double AdmobAdsManager::utcNow() const {
  const Application::Clock& wall = engine().app().wallClock();
  return wall ? wall() : engine().time().unscaledTime;
}

// [SECTION] Bindings

namespace {

using Manager = AdmobAdsManager;

json valueOf(bool v) {
  return v;
}
json valueOf(int v) {
  return v;
}
json valueOf(double v) {
  return v;
}
json valueOf(const std::atomic<bool>& v) {
  return v.load();
}
json valueOf(const std::atomic<AdLoadingStatus>& v) {
  return static_cast<int>(v.load());
}
json valueOf(const AdmobId& id) {
  return {{"ADMOB_APP_ID", id.ADMOB_APP_ID},
          {"ADMOB_APPOPEN_AD_ID", id.ADMOB_APPOPEN_AD_ID},
          {"ADMOB_BANNER_AD_ID", id.ADMOB_BANNER_AD_ID},
          {"ADMOB_INTERTITIAL_AD_ID", id.ADMOB_INTERTITIAL_AD_ID},
          {"ADMOB_MEDIUMBANNER_AD_ID", id.ADMOB_MEDIUMBANNER_AD_ID},
          {"ADMOB_REWARDED_AD_ID", id.ADMOB_REWARDED_AD_ID}};
}

FieldInfo readonlyField(std::string name, std::function<json(const Manager&)> get) {
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = "readonly";
  f.writable = false;
  f.get = [get = std::move(get)](const Component& c) {
    return get(static_cast<const Manager&>(c));
  };
  return f;
}

// State the code writes: readable by the driver and tools, never set from data.
template <class M>
FieldInfo member(std::string name, M Manager::*m) {
  return readonlyField(std::move(name), [m](const Manager& mgr) { return valueOf(mgr.*m); });
}

template <class V>
FieldInfo global(std::string name, const V& value) {
  return readonlyField(std::move(name), [&value](const Manager&) { return valueOf(value); });
}

void bindState(TypeBuilder<Manager>& t) {
  for (FieldInfo f :
       {member("AndroidAdmob_ID", &Manager::AndroidAdmob_ID),
        member("IosAndroid_ID", &Manager::IosAndroid_ID),
        member("TestAdmob_ID", &Manager::TestAdmob_ID), member("ADMOB_ID", &Manager::ADMOB_ID),
        member("isShowingAppOpenAd", &Manager::isShowingAppOpenAd),
        member("AppOpenAdloadTime", &Manager::AppOpenAdloadTime),
        member("canShowAppOpen", &Manager::canShowAppOpen),
        member("appopenLoaded", &Manager::appopenLoaded),
        member("isAdmobInitialized", &Manager::isAdmobInitialized),
        member("trytoInitializeOnceMore", &Manager::trytoInitializeOnceMore),
        member("isCP_MRec_Showing", &Manager::isCP_MRec_Showing),
        member("isCP_SM_Showing", &Manager::isCP_SM_Showing),
        member("CP_SM_lastShownIndex", &Manager::CP_SM_lastShownIndex),
        member("CP_Interstitial_lastShownIndex", &Manager::CP_Interstitial_lastShownIndex),
        member("CP_MRec_lastShownIndex", &Manager::CP_MRec_lastShownIndex)}) {
    t.custom(std::move(f));
  }
}

void bindStatics(TypeBuilder<Manager>& t) {
  for (FieldInfo f :
       {global("isAdPlaying", Manager::isAdPlaying),
        global("Interstitial_Loaded", Manager::Interstitial_Loaded),
        global("InterstitialShowd", Manager::InterstitialShowd),
        global("isSmallBannerLoaded", Manager::isSmallBannerLoaded),
        global("isSmallBannerShowing", Manager::isSmallBannerShowing),
        global("isMediumBannerLoaded", Manager::isMediumBannerLoaded),
        global("isMRecShowing", Manager::isMRecShowing),
        global("RewardVideoShowed", Manager::RewardVideoShowed),
        global("ForeGroundedAD", Manager::ForeGroundedAD), global("iAdStatus", Manager::iAdStatus),
        global("smallBannerStatus", Manager::smallBannerStatus),
        global("smallAdaptiveBannerStatus", Manager::smallAdaptiveBannerStatus),
        global("smallSmartBannerStatus", Manager::smallSmartBannerStatus),
        global("mediumBannerStatus", Manager::mediumBannerStatus),
        global("vAdStatus", Manager::vAdStatus), global("rAdStatus", Manager::rAdStatus),
        global("riAdStatus", Manager::riAdStatus), global("aoAdStatus", Manager::aoAdStatus)}) {
    t.custom(std::move(f));
  }
}

void bindOps(TypeBuilder<Manager>& t) {
  using Show = void (Manager::*)();
  t.op("Btn_Internet", &Manager::Btn_Internet);
  t.op("Init", &Manager::Init);
  t.op("initAdmob", &Manager::initAdmob);
  t.op("MediationAdapterConsent", &Manager::MediationAdapterConsent);
  t.op("TryingtoInitializedAgain", &Manager::TryingtoInitializedAgain);
  t.op("CanTryAgain", &Manager::CanTryAgain);
  t.op("GetGDPR_Consent", &Manager::GetGDPR_Consent);
  t.op("CheckGDPRConsentObtained", &Manager::CheckGDPRConsentObtained);
  t.op("LoadConsentForm", &Manager::LoadConsentForm);
  t.op("hideLoading", &Manager::hideLoading);
  t.op("ShowSmallBanner", static_cast<Show>(&Manager::ShowSmallBanner));
  t.op("ShowMediumBanner", static_cast<Show>(&Manager::ShowMediumBanner));
  t.op("Create_SmallBannerView", &Manager::Create_SmallBannerView);
  t.op("Create_MediumBannerView", &Manager::Create_MediumBannerView);
  t.op("ShowCrossPermotion_SmallBanner", &Manager::ShowCrossPermotion_SmallBanner);
  t.op("ShowCrossPermotion_MediumBanner", &Manager::ShowCrossPermotion_MediumBanner);
  t.op("Hide_CP_SmallBanner", &Manager::Hide_CP_SmallBanner);
  t.op("Hide_CP_MediumBanner", &Manager::Hide_CP_MediumBanner);
  t.op("DestroyInterAd", &Manager::DestroyInterAd);
  t.op("ShowRewardedVideoBtnEvent", &Manager::ShowRewardedVideoBtnEvent);
  t.op("EventGiveReward", &Manager::EventGiveReward);
  t.op("DestroyRewardAd", &Manager::DestroyRewardAd);
  t.op("ShowRewardVideo2x", &Manager::ShowRewardVideo2x);
  t.op("CloseRewardVideoNotification", &Manager::CloseRewardVideoNotification);
  t.op("RewardAdReadytoShow", &Manager::RewardAdReadytoShow);
  t.op("ShowCrossPermotion_Interstitial", &Manager::ShowCrossPermotion_Interstitial);
  t.op("HideAllBannersOn_CpInterstitial", &Manager::HideAllBannersOn_CpInterstitial);
  t.op("IsAppOpenAdAvailable", &Manager::IsAppOpenAdAvailable);
  t.op("DestroyAd", &Manager::DestroyAd);
}

}  // namespace

// Scene set-up: Test_Ads, Check_Firebase, GDRP, CPValue, the three cross-promotion arrays and
// the two panels. Ad units come from the settings file. Close_CP_Interstitial takes the path of
// the panel its close control sits on.
void AdmobAdsManager::bind(TypeBuilder<AdmobAdsManager>& t) {
  t.field("Test_Ads", &Manager::Test_Ads);
  t.field("Internet", &Manager::Internet);
  t.field("Check_Firebase", &Manager::Check_Firebase);
  t.field("GDRP", &Manager::GDRP);
  t.field("CPValue", &Manager::CPValue);
  t.field("CPMRec", &Manager::CPMRec);
  t.field("CPInterstitial", &Manager::CPInterstitial);
  t.field("CPSmallBanner", &Manager::CPSmallBanner);
  t.field("RewardLoadingPanel", &Manager::RewardLoadingPanel);
  t.field("AppOpenLoading", &Manager::AppOpenLoading);
  bindState(t);
  bindStatics(t);
  bindOps(t);
  t.op("Close_CP_Interstitial", &Manager::Close_CP_InterstitialAt);
}

}  // namespace hh
