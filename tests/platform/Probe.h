#pragma once
// A behaviour for engine tests: records every life-cycle step, delayed call and routine step
// it sees into a shared journal, as "name:step".

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/TypeBuilder.h"

namespace hh::test {

std::vector<std::string>& journal();

class Probe : public Behaviour {
 public:
  std::string label = "probe";
  float repeatDelay = 0.001f;
  int pings = 0;
  ObjectRef partner;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void ping() {
    ++pings;
    note("ping");
  }
  // Calls itself again after repeatDelay, for as long as it lives.
  void repeat() {
    note("repeat");
    invoke(&Probe::repeat, repeatDelay);
  }
  // A routine that notes each step: one frame, then 0.5 s scaled, then 0.5 s real.
  Routine steps() {
    note("r0");
    co_await NextFrame{};
    note("r1");
    co_await WaitSeconds{0.5};
    note("r2");
    co_await WaitRealSeconds{0.5};
    note("r3");
  }
  void startSteps() { startRoutine(steps()); }
  int pingCount() const { return pings; }

  void note(const std::string& what) { journal().push_back(label + ":" + what); }

  static void bind(TypeBuilder<Probe>& t);
};

// Registers Probe once; call at the start of every test that uses it.
void registerProbe();

}  // namespace hh::test
