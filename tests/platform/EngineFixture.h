#pragma once
// A fresh engine per test, with the Probe behaviour registered and the journal cleared.

#include <gtest/gtest.h>

#include "Probe.h"
#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"

namespace hh::test {

class EngineTest : public testing::Test {
 protected:
  EngineTest() : engine(makeMemoryPreferences()) {
    engine.scenes().setDataDir(HH_TEST_DATA_DIR "/engine");
    registerProbe();
    journal().clear();
    Log::drain();
  }

  Probe& addProbe(GameObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.label = label;
    return p;
  }
  void frames(int n, double dt = 1.0 / 60.0) { runFrames(engine, n, dt); }
  // Journal entries since the last call; physics steps only when asked for, since how many
  // fall into a frame depends on the time accumulated before.
  std::vector<std::string> drainJournal(bool withFixed = false) {
    std::vector<std::string> out = std::exchange(journal(), {});
    if (!withFixed) std::erase_if(out, [](const std::string& e) { return e.ends_with(":fixed"); });
    return out;
  }
  // Builds a scene from text and brings it to life, as a scene load does.
  std::vector<GameObject*> loadText(const std::string& text) {
    return engine.scenes().addFromText(text, "test.json");
  }

  Engine engine;
};

}  // namespace hh::test
