#include "core/Scheduler.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/Behaviour.h"
#include "core/TypeRegistry.h"

namespace hh {

Scheduler::~Scheduler() = default;

void Scheduler::invoke(Behaviour& owner, const OpInfo& op, double seconds) {
  calls_.push_back({owner.handleId(), &op, time_.time + std::max(0.0, seconds), time_.time});
}

void Scheduler::cancelInvoke(const Behaviour& owner, const OpInfo* op) {
  for (Call& c : calls_) {
    if (c.owner == owner.handleId() && (!op || c.op == op)) c.op = nullptr;
  }
}

bool Scheduler::isInvoking(const Behaviour& owner, const OpInfo* op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.op && c.owner == owner.handleId() && (!op || c.op == op);
  });
}

std::size_t Scheduler::pendingCalls() const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.op != nullptr; }));
}

RoutineId Scheduler::startRoutine(Behaviour& owner, Routine routine) {
  if (routine.done()) return 0;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutine_++;
  entry->owner = owner.handleId();
  entry->routine = std::move(routine);
  RoutineEntry& r = *entry;
  routines_.push_back(std::move(entry));
  step(r);  // the first step runs at once
  return r.id;
}

void Scheduler::stopRoutine(RoutineId id) {
  for (auto& r : routines_) {
    if (r->id == id) stop(*r);
  }
  sweepRoutines();
}

void Scheduler::stopRoutines(const Behaviour& owner) {
  for (auto& r : routines_) {
    if (r->owner == owner.handleId()) stop(*r);
  }
  sweepRoutines();
}

std::size_t Scheduler::routineCount(const Behaviour& owner) const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [&](auto& r) {
    return r->owner == owner.handleId() && !r->stopped;
  }));
}

void Scheduler::forget(const Behaviour& owner) {
  cancelInvoke(owner);
  stopRoutines(owner);
}

void Scheduler::forget(const std::vector<const Behaviour*>& owners) {
  if (owners.empty()) return;
  std::unordered_set<std::uint64_t> ids;
  ids.reserve(owners.size());
  auto key = [](HandleId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
  for (const Behaviour* b : owners)
    ids.insert(key(b->handleId()));
  for (Call& c : calls_) {
    if (ids.contains(key(c.owner))) c.op = nullptr;
  }
  for (auto& r : routines_) {
    if (ids.contains(key(r->owner))) stop(*r);
  }
  sweepRoutines();
}

void Scheduler::runDue() {
  runDueCalls();
  runDueRoutines();
}

namespace {
// Clocks are sums of frame times; a wait of exactly N frames must not miss by a rounding error.
constexpr double kClockSlack = 1e-9;
}  // namespace

// Scaled time only moves at the start of a frame, so "it has moved since" also means "a later
// frame than the one that scheduled it".
bool Scheduler::callDue(const Call& c) const {
  return c.op && time_.time >= c.due - kClockSlack && time_.time > c.scheduledAt;
}

bool Scheduler::routineDue(const RoutineEntry& r) const {
  if (r.stopped || r.running || r.frame >= time_.frame) return false;
  switch (r.wait.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledSeconds:
      return time_.time >= r.due - kClockSlack && time_.time > r.scheduledAt;
    case WaitKind::RealSeconds:
      return time_.unscaledTime >= r.due - kClockSlack;
  }
  return false;
}

// Calls run may schedule and cancel calls: new ones go to the end of calls_ (none is due in
// this frame), cancelled ones are only marked, so the indices in due_ hold for the whole pass.
void Scheduler::runDueCalls() {
  due_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (callDue(calls_[i])) due_.push_back({calls_[i].due, i});
  }
  auto earlier = [](const DueCall& a, const DueCall& b) {
    return a.due != b.due ? a.due < b.due : a.index < b.index;
  };
  if (!std::is_sorted(due_.begin(), due_.end(), earlier)) {
    std::sort(due_.begin(), due_.end(), earlier);
  }
  for (const DueCall& d : due_) {
    Call& c = calls_[d.index];
    const OpInfo* op = std::exchange(c.op, nullptr);
    if (!op) continue;  // cancelled by an earlier call of this pass
    if (auto* owner = static_cast<Behaviour*>(resolveComponent(c.owner))) {
      op->invoke(*owner, nullptr);  // may grow calls_: `c` is not used after this
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.op == nullptr; });
}

void Scheduler::runDueRoutines() {
  dueRoutines_.clear();
  for (auto& r : routines_) {
    if (routineDue(*r)) dueRoutines_.emplace_back(r->order, r.get());
  }
  // Routines that all step every frame stay in order: then the list is sorted already.
  if (!std::is_sorted(dueRoutines_.begin(), dueRoutines_.end())) {
    std::sort(dueRoutines_.begin(), dueRoutines_.end());
  }
  for (const auto& [order, r] : dueRoutines_) {
    if (!r->stopped) step(*r);
  }
  sweepRoutines();
}

bool Scheduler::step(RoutineEntry& r) {
  r.running = true;
  ++resumeDepth_;
  bool alive = r.routine.resume();
  --resumeDepth_;
  r.running = false;
  if (!alive) stop(r);
  if (!r.stopped) arm(r);
  return !r.stopped;
}

void Scheduler::arm(RoutineEntry& r) {
  r.wait = r.routine.wait();
  r.frame = time_.frame;
  r.order = nextSeq_++;
  r.scheduledAt = time_.time;
  switch (r.wait.kind) {
    case WaitKind::NextFrame:
      r.due = 0;
      break;
    case WaitKind::ScaledSeconds:
      r.due = time_.time + std::max(0.0, r.wait.seconds);
      break;
    case WaitKind::RealSeconds:
      r.due = time_.unscaledTime + std::max(0.0, r.wait.seconds);
      break;
  }
}

// Stopped routines are dropped only when none is being resumed: a routine may stop itself
// (or others) from inside its own step, and its frame must outlive that step.
void Scheduler::sweepRoutines() {
  if (resumeDepth_ > 0 || stoppedRoutines_ == 0) return;
  std::erase_if(routines_, [](const auto& r) { return r->stopped; });
  stoppedRoutines_ = 0;
}

void Scheduler::stop(RoutineEntry& r) {
  if (r.stopped) return;
  r.stopped = true;
  ++stoppedRoutines_;
}

}  // namespace hh
