#pragma once
// A game engine with a physics world, the analytics gate open, and helpers for small level
// scenes written as text: characters, goals and world props driven through the real frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "flow/ProgressKeys.h"
#include "physics/PhysicsWorld.h"

namespace hh::test {

class WorldTest : public FlowTest {
 protected:
  WorldTest() { addAdManager(true); }

  // One physics step (0.02 s) per frame.
  void steps(int n) { frames(n, 0.02); }
  GameObject& at(const std::string& path) {
    GameObject* o = engine.findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component at " + path);
    return *c;
  }
  bool active(const std::string& path) { return at(path).activeInHierarchy(); }
  // Chooses a mode (its mode key 1, the others 0) and its level and unlock count.
  void play(const ModeKeys& mode, int level, int unlocked) {
    for (const ModeKeys& m : kModes)
      setInt(m.modeKey, &m == &mode ? 1 : 0);
    setInt(mode.levelKey, level);
    setInt(mode.unlockKey, unlocked);
  }
  bool logged(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  PhysicsWorld world{engine};
};

}  // namespace hh::test
