#pragma once
// A fresh engine with the analytics service, the flow test scenes as build list, and stand-ins
// for the kit and level types the flow reaches by name (ScaleTween, TimeCounter, FollowCamera,
// Human_Controller1) when the real ones are not registered.

#include <gtest/gtest.h>

#include "TestClock.h"

#include <mutex>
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

// Stand-ins for types the flow reaches through the registry, registered only when the real
// ones are missing from this build, under the same names and with the fields the flow uses.
namespace standin {

struct ScaleTweenStandIn : Behaviour {
  static void bind(TypeBuilder<ScaleTweenStandIn>&) {}
};

struct TimeCounterStandIn : Behaviour {
  float Minutes = 0;
  int started = 0;
  void StartTime() { ++started; }
  int startedCount() const { return started; }
  static void bind(TypeBuilder<TimeCounterStandIn>& t) {
    t.field("Minutes", &TimeCounterStandIn::Minutes);
    t.readonly("started", &TimeCounterStandIn::startedCount);
    t.op("StartTime", &TimeCounterStandIn::StartTime);
  }
};

struct FollowCameraStandIn : Behaviour {
  ObjectRef target;
  static void bind(TypeBuilder<FollowCameraStandIn>& t) {
    t.field("target", &FollowCameraStandIn::target);
  }
};

struct Human_Controller1StandIn : Behaviour {
  static void bind(TypeBuilder<Human_Controller1StandIn>&) {}
};

template <class T>
void addIfMissing(const char* name) {
  if (!TypeRegistry::global().find(name)) TypeRegistry::global().add<T>(name, "Behaviour");
}

}  // namespace standin

inline void registerFlowStandIns() {
  static std::once_flag once;
  std::call_once(once, [] {
    standin::addIfMissing<standin::ScaleTweenStandIn>("ScaleTween");
    standin::addIfMissing<standin::TimeCounterStandIn>("TimeCounter");
    standin::addIfMissing<standin::FollowCameraStandIn>("FollowCamera");
    standin::addIfMissing<standin::Human_Controller1StandIn>("Human_Controller1");
  });
}

class FlowTest : public testing::Test {
 protected:
  FlowTest() : engine(makeMemoryPreferences()), analytics(engine, "") {
    registerFlowStandIns();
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
