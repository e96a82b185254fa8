#pragma once
// Shared by the ad manager tests: an engine with the consent and ad SDK stand-ins (callbacks on
// their own threads), settings with placeholder units, and a manager created on a chosen scene
// with its scene fields set before it comes alive.

#include <gtest/gtest.h>

#include "TestClock.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "ads/GRS_AdIDs.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "scene/SceneManager.h"
#include "scene/Settings.h"
#include "services/AdNetwork.h"
#include "services/ConsentService.h"

namespace hh::test {

inline nlohmann::json adSettings() {
  nlohmann::json units;
  for (const char* set : {"test", "android", "ios"}) {
    std::string p = std::string("u-") + set + "/";
    units[set] = {{"ADMOB_APP_ID", p + "app"},
                  {"ADMOB_APPOPEN_AD_ID", p + "appopen"},
                  {"ADMOB_BANNER_AD_ID", p + "banner"},
                  {"ADMOB_INTERTITIAL_AD_ID", p + "interstitial"},
                  {"ADMOB_MEDIUMBANNER_AD_ID", p + "mrec"},
                  {"ADMOB_REWARDED_AD_ID", p + "rewarded"}};
  }
  return {{"ads", {{"testDeviceHashedId", "0123456789ABCDEF0123456789ABCDEF"}, {"units", units}}}};
}

class AdsManagerTest : public testing::Test {
 protected:
  AdsManagerTest() : engine(makeMemoryPreferences()), consent(engine), network(engine) {
    saved_ = Settings::global();
    Settings::global().setForTests(adSettings());
    AdmobAdsManager::resetStatics();
    engine.scenes().setDataDir(HH_TEST_DATA_DIR "/ads_manager");
    // Immediate answers by default; tests that need latency set it.
    configure(R"({"init": {"latency": 0.5}})");
    consent.configure(nlohmann::json::parse(R"({"result": "obtained", "form": false})"));
    Log::drain();
  }
  ~AdsManagerTest() override {
    engine.destroyAll();  // while the SDK stand-ins still exist
    GRS_AdIDs::UseCrossPermotion = false;
    AdmobAdsManager::resetStatics();
    Settings::global() = saved_;
  }

  void configure(const char* text) { network.configure(nlohmann::json::parse(text)); }
  void configureConsent(const char* text) { consent.configure(nlohmann::json::parse(text)); }

  // A manager on scene `sceneIndex` (0 is the first scene), `setUp` run on it before creation.
  template <class F>
  AdmobAdsManager& create(int sceneIndex, F setUp) {
    engine.scenes().loadNow(sceneIndex);
    GameObject& holder = engine.createHolder();
    GameObject& object = engine.createObject("AdsManager", &holder);
    auto& m = object.addComponent<AdmobAdsManager>();
    setUp(m);
    engine.releaseFromHolder(holder, nullptr);
    return m;
  }
  AdmobAdsManager& create(int sceneIndex = 1) {
    return create(sceneIndex, [](AdmobAdsManager&) {});
  }
  // A manager whose SDK is ready and whose start-up loads have been answered; log drained.
  AdmobAdsManager& ready(int sceneIndex = 1) {
    AdmobAdsManager& m = create(sceneIndex);
    runFor(1.1);
    EXPECT_TRUE(m.isAdmobInitialized);
    Log::drain();
    return m;
  }

  void frames(int n, double dt = 1.0 / 60.0) { test::runFrames(engine, n, dt); }
  // Runs frames until exactly `seconds` of unscaled time have passed.
  void runFor(double seconds, double dt = 1.0 / 60.0) { test::runForExactly(engine, seconds, dt); }
  void setOnline(bool online) {
    engine.app().setReachability(online ? NetworkReachability::LocalAreaNetwork
                                        : NetworkReachability::NotReachable);
  }
  // The player leaves the app and comes back (each takes effect at the next frame).
  void leaveAndReturn() {
    engine.setForeground(false);
    frames(1);
    engine.setForeground(true);
    frames(1);
  }

  // Debug lines since the last call, without the connectivity poll's.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const LogLine& l : takeLog()) {
      if (!l.error && l.text.rfind("Internet ==", 0) != 0) out.push_back(l.text);
    }
    return out;
  }
  // Debug and error lines since the last call, errors marked "E: ".
  std::vector<std::string> allLines() {
    std::vector<std::string> out;
    for (const LogLine& l : takeLog()) {
      if (l.text.rfind("Internet ==", 0) == 0) continue;
      out.push_back(l.error ? "E: " + l.text : l.text);
    }
    return out;
  }
  static bool contains(const std::vector<std::string>& v, const std::string& line) {
    return std::find(v.begin(), v.end(), line) != v.end();
  }

  Engine engine;
  ConsentService consent;  // before the ad network, as in the app: its answers come first
  AdNetwork network;

 private:
  std::vector<LogLine> takeLog() {
    std::vector<LogLine> now = Log::drain();
    pending_.insert(pending_.end(), now.begin(), now.end());
    return std::exchange(pending_, {});
  }
  std::vector<LogLine> pending_;
  Settings saved_;
};

}  // namespace hh::test
