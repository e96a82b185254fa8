#pragma once
// An engine with a physics world for the mission tests: fixture scenes built from text, the
// clock driven by hand (one physics step per 0.02 s frame), the preferences in memory. The data
// folder is the flow fixture's, whose level lists are the shipped game's (how many levels each
// mode has).

#include <gtest/gtest.h>

#include "TestClock.h"

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Log.h"
#include "flow/LevelOutcome.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh::test {

class MissionTest : public testing::Test {
 protected:
  MissionTest() : engine(makeMemoryPreferences()) {
    engine.scenes().setDataDir(HH_TEST_DATA_DIR "/flow");
    Log::drain();
  }

  // Builds a scene from text and brings it to life, as a scene load does.
  void load(const std::string& text) { engine.scenes().addFromText(text, "mission.json"); }
  // Removes the scene's objects and the last level's outcome, for the next row of a table.
  void fresh() {
    engine.clearScene();
    LevelOutcome::instance = nullptr;
  }
  // Frames of one physics step each.
  void steps(int n) { runFrames(engine, n, 0.02); }
  void runFor(double seconds, double dt = 0.02) { test::runFor(engine, seconds, dt); }

  GameObject& at(const std::string& path) {
    GameObject* o = engine.findPath(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o ? *o : engine.createObject("missing " + path);
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) {
      ADD_FAILURE() << path << " has no such component";
      return at(path).addComponent<T>();
    }
    return *c;
  }
  bool active(const std::string& path) { return at(path).activeSelf(); }

  void setInt(const std::string& key, int v) { engine.prefs().setInt(key, v); }
  int getInt(const std::string& key) { return engine.prefs().getInt(key); }
  // Plays mode `modeKey` at `level`: that mode key 1, the others 0.
  void play(const char* modeKey, const char* levelKey, int level) {
    for (const char* k : {"MHorse", "MLion", "MSheep", "MCow", "MDeer", "MDog"})
      setInt(k, std::string(k) == modeKey ? 1 : 0);
    setInt(levelKey, level);
  }

  std::vector<std::string> debugLines() {
    std::vector<std::string> out;
    for (const LogLine& l : Log::drain()) {
      if (!l.error) out.push_back(l.text);
    }
    return out;
  }
  bool logged(const std::string& line) {
    std::vector<std::string> lines = debugLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  Engine engine;
  PhysicsWorld world{engine};
};

}  // namespace hh::test
