#pragma once
// The reward and placement tests' world: an engine with the consent service, the simulated ad
// network and the real ad manager on top, small scenes built from text, and the player's
// actions on a shown ad.

#include <gtest/gtest.h>

#include "TestClock.h"

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "rewards/RewardVideoWaitPanel.h"
#include "scene/SceneManager.h"
#include "services/AdNetwork.h"
#include "services/ConsentService.h"

namespace hh::test {

class RewardAdTest : public testing::Test {
 protected:
  RewardAdTest() : engine(makeMemoryPreferences()), consent(engine), network(engine) {
    AdmobAdsManager::resetStatics();
    RewardVideoWaitPanel::ShowMRECAfterVideo = false;
    Log::drain();
  }

  // The ad manager, once its SDK reports ready (its own interstitial request then goes out).
  AdmobAdsManager& startManager() {
    engine.createObject("AdsManager").addComponent<AdmobAdsManager>();
    AdmobAdsManager* m = AdmobAdsManager::Instance();
    for (int i = 0; i < 600 && !m->isAdmobInitialized; ++i)
      frames(1);
    EXPECT_TRUE(m->isAdmobInitialized) << "the ad manager never got its SDK ready";
    return *m;
  }
  void configure(const char* json) { network.configure(nlohmann::json::parse(json)); }
  // Acts as the player on the full-screen ad on screen; the answer arrives at the next frame.
  void act(AdUserAction a) {
    EXPECT_EQ(network.act(a), "");
    frames(2);
  }
  // The format of the full-screen ad on screen, or "" when none is.
  std::string fullScreen() const {
    auto shown = network.screen().fullScreen;
    return shown ? std::string(adFormatName(shown->format)) : "";
  }
  void setOnline(bool online) {
    engine.app().setReachability(online ? NetworkReachability::LocalAreaNetwork
                                        : NetworkReachability::NotReachable);
  }

  std::vector<GameObject*> load(const std::string& text) {
    return engine.scenes().addFromText(text, "test.json");
  }
  GameObject& at(const std::string& path) {
    GameObject* o = engine.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& component(const std::string& path) {
    return *at(path).getComponent<T>();
  }
  void frames(int n) { test::runFrames(engine, n); }
  void runFor(double seconds) { test::runFor(engine, seconds); }
  // Debug lines since the last call that contain `part`.
  std::vector<std::string> lines(const std::string& part) {
    std::vector<std::string> out;
    for (const LogLine& l : Log::drain()) {
      if (!l.error && l.text.find(part) != std::string::npos) out.push_back(l.text);
    }
    return out;
  }
  int prefInt(const std::string& key) { return engine.prefs().getInt(key); }

  Engine engine;
  ConsentService consent;
  AdNetwork network;
};

}  // namespace hh::test
