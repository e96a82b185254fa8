#pragma once
// A fresh engine with the analytics service and the flow test scenes as build list.

#include <gtest/gtest.h>

#include "TestClock.h"

#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"
#include "services/AnalyticsService.h"

namespace hh::test {

class FlowTest : public testing::Test {
 protected:
  FlowTest() : engine(makeMemoryPreferences()), analytics(engine, "") {
    engine.scenes().setDataDir(HH_TEST_DATA_DIR "/flow");
    Log::drain();
  }

  // Builds a scene from text and brings it to life, as a scene load does.
  std::vector<GameObject*> load(const std::string& text) {
    return engine.scenes().addFromText(text, "test.json");
  }
  // An ad manager with the analytics gate's switch as given, and collection on.
  AdmobAdsManager& addAdManager(bool checkFirebase) {
    auto& m = engine.createObject("AdsManager").addComponent<AdmobAdsManager>();
    m.Check_Firebase = checkFirebase;
    analytics.setCollectionEnabled(true);
    return m;
  }
  void frames(int n, double dt = 1.0 / 60.0) { test::runFrames(engine, n, dt); }
  // Runs frames until `seconds` of unscaled time have passed.
  void runFor(double seconds, double dt = 1.0 / 60.0) { test::runFor(engine, seconds, dt); }
  std::vector<std::string> debugLines() {
    std::vector<std::string> out;
    for (const LogLine& l : Log::drain()) {
      if (!l.error && l.text.rfind("Internet ==", 0) != 0) out.push_back(l.text);
    }
    return out;
  }
  int getInt(const std::string& key) { return engine.prefs().getInt(key); }
  void setInt(const std::string& key, int v) { engine.prefs().setInt(key, v); }
  std::string scene() { return engine.scenes().activeSceneName(); }

  Engine engine;
  AnalyticsService analytics;
};

}  // namespace hh::test
