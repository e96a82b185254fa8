#pragma once
// A component with a life cycle, run by the engine in this order (see Engine::runFrame):
//   awake      once, when the object is first active in the hierarchy
//   onEnable   each time it becomes enabled and active in the hierarchy
//   start      once, at the start of the first frame after that, before any update
//   fixedUpdate / update / lateUpdate   while enabled and active
//   onDisable  each time it stops being enabled and active
//   onDestroy  once, at the end of the frame in which its object was destroyed
// Contact handlers run whether or not the behaviour is enabled.

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"

namespace hh {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  // The app went to the background (true) or came back (false).
  virtual void onApplicationPause(bool /*paused*/) {}

  // Delayed calls: run the registered no-argument operation `op` after `seconds` of scaled
  // time. They go on while the behaviour is disabled or its object inactive, and end when the
  // object is destroyed.
  void invoke(std::string_view op, double seconds);
  void cancelInvoke();
  void cancelInvoke(std::string_view op);
  bool isInvoking(std::string_view op) const;
  bool isInvoking() const;

  // Timed routines: the routine's first step runs at once. Routines stop when the object is
  // deactivated or destroyed; disabling the behaviour does not stop them.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Enabled and active in the hierarchy, as last announced by onEnable / onDisable.
  bool isActiveAndEnabled() const { return live_; }

  static void bind(TypeBuilder<Behaviour>& t);

 protected:
  void enabledChanged() override;

 private:
  friend class Engine;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
};

}  // namespace hh
