#include "core/Behaviour.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void Behaviour::invoke(std::string_view op, double seconds) {
  engine().scheduler().invoke(*this, std::string(op), seconds);
}
void Behaviour::cancelInvoke() {
  engine().scheduler().cancelInvoke(*this);
}
void Behaviour::cancelInvoke(std::string_view op) {
  if (!op.empty()) engine().scheduler().cancelInvoke(*this, op);
}
bool Behaviour::isInvoking(std::string_view op) const {
  return !op.empty() && engine().scheduler().isInvoking(*this, op);
}
bool Behaviour::isInvoking() const {
  return engine().scheduler().isInvoking(*this);
}

RoutineId Behaviour::startRoutine(Routine routine) {
  return engine().scheduler().startRoutine(*this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineId id) {
  engine().scheduler().stopRoutine(id);
}
void Behaviour::stopAllRoutines() {
  engine().scheduler().stopRoutines(*this);
}

void Behaviour::enabledChanged() {
  if (attached() && !destroyed_) engine().refreshBehaviour(*this);
}

void Behaviour::bind(TypeBuilder<Behaviour>&) {}

}  // namespace hh
