#include "core/Scheduler.h"

#include <algorithm>
#include <unordered_set>

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/TypeRegistry.h"

namespace hh {

Scheduler::~Scheduler() = default;

void Scheduler::invoke(Behaviour& owner, std::string op, double seconds) {
  const OpInfo* info = owner.type().op(op);
  if (!info || info->arg != ArgKind::None) {
    Log::error(owner.type().name + " has no operation '" + op +
               "' without arguments to call later; ignored");
    return;
  }
  Call c{owner.handleId(), std::move(op), time_.time + std::max(0.0, seconds), time_.time,
         time_.frame};
  calls_.emplace(nextSeq_++, std::move(c));
}

void Scheduler::cancelInvoke(const Behaviour& owner, std::string_view op) {
  std::erase_if(calls_, [&](const auto& kv) {
    return kv.second.owner == owner.handleId() && (op.empty() || kv.second.op == op);
  });
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& kv) {
    return kv.second.owner == owner.handleId() && (op.empty() || kv.second.op == op);
  });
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
    if (r->id == id) r->stopped = true;
  }
  sweepRoutines();
}

void Scheduler::stopRoutines(const Behaviour& owner) {
  for (auto& r : routines_) {
    if (r->owner == owner.handleId()) r->stopped = true;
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
  std::erase_if(calls_, [&](const auto& kv) { return ids.contains(key(kv.second.owner)); });
  for (auto& r : routines_) {
    if (ids.contains(key(r->owner))) r->stopped = true;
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

bool Scheduler::callDue(const Call& c) const {
  return c.frame < time_.frame && time_.time >= c.due - kClockSlack && time_.time > c.scheduledAt;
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

void Scheduler::runDueCalls() {
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& [seq, c] : calls_) {
    if (callDue(c)) due.emplace_back(c.due, seq);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, seq] : due) {
    auto it = calls_.find(seq);
    if (it == calls_.end()) continue;  // cancelled by an earlier call this frame
    Call c = std::move(it->second);
    calls_.erase(it);
    auto* owner = static_cast<Behaviour*>(resolveComponent(c.owner));
    if (!owner) continue;
    if (const OpInfo* info = owner->type().op(c.op)) info->invoke(*owner, nullptr);
  }
}

void Scheduler::runDueRoutines() {
  std::vector<RoutineEntry*> due;
  for (auto& r : routines_) {
    if (routineDue(*r)) due.push_back(r.get());
  }
  std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->order < b->order; });
  for (RoutineEntry* r : due) {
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
  if (!alive) r.stopped = true;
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
  if (resumeDepth_ > 0) return;
  std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

}  // namespace hh
