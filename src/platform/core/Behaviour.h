#pragma once
// A component with a life cycle, run by the engine in this order (see Engine::runFrame):
//   awake      once, when the object is first active in the hierarchy
//   onEnable   each time it becomes enabled and active in the hierarchy
//   start      once, at the start of the first frame after that, before any update
//   fixedUpdate / update / lateUpdate   while enabled and active
//   beforeDraw while enabled and active, after every late step, in frames that are drawn
//   onDisable  each time it stops being enabled and active
//   onDestroy  once, at the end of the frame in which its object was destroyed
// Contact handlers run whether or not the behaviour is enabled.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/TypeRegistry.h"

namespace hh {

class Behaviour;
class Collider;
struct Collision;

// A member function of a behaviour that takes no argument: what a delayed call can name.
template <class M>
concept DelayedCallMember =
    NoArgMember<M>::value && std::is_base_of_v<Behaviour, typename NoArgMember<M>::Class>;

class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  // Work whose only reader is the picture (particles, a map's marks, a model's pose): it runs
  // only in frames that are drawn (Engine::drawsFrames), so the headless game skips it, and it
  // must change nothing the game itself reads.
  virtual void beforeDraw() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  // The app went to the background (true) or came back (false).
  virtual void onApplicationPause(bool /*paused*/) {}

  // Delayed calls: run a registered operation without argument after `seconds` of scaled
  // time. They go on while the behaviour is disabled or its object inactive, and end when the
  // object is destroyed or the behaviour cancels them.
  //
  // From C++, name the operation by its member, checked by the compiler:
  //   invoke(&Loading::Tick, 0.5);  cancelInvoke(&Loading::Tick);  isInvoking(&Loading::Tick)
  // The member must be bound in the type's bind() (t.op("Tick", &Loading::Tick)); one that is
  // not is a programmer error, stopped with a message. The call runs that binding, exactly as
  // the same operation named in data.
  template <DelayedCallMember M>
  void invoke(M member, double seconds) {
    invokeOp(boundOp(member), seconds);
  }
  template <DelayedCallMember M>
  void cancelInvoke(M member) {
    cancelOp(boundOp(member));
  }
  template <DelayedCallMember M>
  bool isInvoking(M member) const {
    return invokingOp(boundOp(member));
  }
  // By operation name, for names that come from data (scenes, the driver). An unknown name, or
  // one whose operation takes an argument, schedules nothing and writes an error line.
  void invoke(std::string_view op, double seconds);
  void cancelInvoke(std::string_view op);
  bool isInvoking(std::string_view op) const;
  // Every delayed call of this behaviour.
  void cancelInvoke();
  bool isInvoking() const;

  // Timed routines: the routine's first step runs at once. Routines stop when the object is
  // deactivated or destroyed; disabling the behaviour does not stop them.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Enabled and active in the hierarchy, as last announced by onEnable / onDisable.
  bool isActiveAndEnabled() const { return live_; }

  // The component as a behaviour, or nullptr (null in, null out). Read off its registered
  // type, so the frame's hot paths need no dynamic_cast.
  static Behaviour* of(Component* c) {
    return c && c->type().isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
  }

  static void bind(TypeBuilder<Behaviour>& t);

 protected:
  void enabledChanged() override;

 private:
  friend class Engine;
  template <class M>
  const OpInfo& boundOp(M member) const {
    const OpInfo* op = type().opBoundTo(member);
    if (!op) unboundMember(typeid(M));
    return *op;
  }
  [[noreturn]] void unboundMember(const std::type_info& member) const;
  void invokeOp(const OpInfo& op, double seconds);
  void cancelOp(const OpInfo& op);
  bool invokingOp(const OpInfo& op) const;

  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool stepping_ = false;    // in the engine's lists of per-frame steps
  std::uint64_t order_ = 0;  // creation order, given by the engine
};

}  // namespace hh
