/*
 * Passes a behaviour's delayed calls and routines to the engine's scheduler, together with the
 * behaviour itself as their owner. Calls by name are first looked up in the registered type; calls
 * by member arrive at invokeOp(), cancelOp() and invokingOp() with the operation already found.
 */
#include "core/Behaviour.h"

#include "core/Check.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

namespace {
// The scheduler of the one engine. Reached without going through the behaviour's object: a
// behaviour that re-arms its call every frame need not touch its object's memory for that.
Scheduler& scheduler() {
  // Delayed calls and routines therefore need a current engine.
  return Engine::current()->scheduler();
}
}  // namespace

void Behaviour::invoke(std::string_view op, double seconds) {
  const OpInfo* info = type().op(op);
  // An operation with an argument is refused, because a delayed call has no value to give it.
  if (!info || info->arg != ArgKind::None) {
    Log::error(type().name + " has no operation '" + std::string(op) +
               "' without arguments to call later; ignored");
    return;
  }
  invokeOp(*info, seconds);
}
void Behaviour::cancelInvoke(std::string_view op) {
  // An unknown name cancels nothing and, unlike in invoke(), is not logged.
  if (const OpInfo* info = type().op(op)) cancelOp(*info);
}
bool Behaviour::isInvoking(std::string_view op) const {
  const OpInfo* info = type().op(op);
  return info && invokingOp(*info);
}
void Behaviour::cancelInvoke() {
  scheduler().cancelInvoke(*this);
}
bool Behaviour::isInvoking() const {
  return scheduler().isInvoking(*this);
}

void Behaviour::invokeOp(const OpInfo& op, double seconds) {
  scheduler().invoke(*this, op, seconds);
}
void Behaviour::cancelOp(const OpInfo& op) {
  // The pointer limits this to one operation; without it the scheduler cancels them all.
  scheduler().cancelInvoke(*this, &op);
}
bool Behaviour::invokingOp(const OpInfo& op) const {
  return scheduler().isInvoking(*this, &op);
}

void Behaviour::unboundMember(const std::type_info& member) const {
  programmerError(type().name + ": a delayed call names the member " +
                      demangledName(member.name()) + ", which is not bound to any of " +
                      type().name +
                      "'s operations. Bind it in the type's bind(): t.op(\"Name\", "
                      "&Type::member)",
                  __FILE__, __LINE__);
}

RoutineId Behaviour::startRoutine(Routine routine) {
  return scheduler().startRoutine(*this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineId id) {
  scheduler().stopRoutine(id);
}
void Behaviour::stopAllRoutines() {
  scheduler().stopRoutines(*this);
}

void Behaviour::enabledChanged() {
  // Changes made before attachment or after destruction are not passed to the engine.
  if (attached() && !destroyed_) engine().refreshBehaviour(*this);
}

void Behaviour::bind(TypeBuilder<Behaviour>&) {}

}  // namespace hh
