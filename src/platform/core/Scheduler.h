#pragma once
// Delayed calls of registered operations and timed routines, resumed by the engine between
// frames.
//
// A call or wait fires in a later frame than the one that scheduled it, once its clock has
// reached the due time; scaled ones also need scaled time to have moved since they were
// scheduled, so nothing scaled fires while the time scale is 0. Due calls run in order of due
// time (ties in order of scheduling), then due routines in order of scheduling.
//
// Calls wait in one array in scheduling order; each frame one pass over it picks the due ones.
// Scheduling, running and re-arming a call allocate nothing once the array has grown, and the
// cost of a call stays the same however many wait.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Handle.h"
#include "core/Routine.h"
#include "core/Time.h"

namespace hh {

class Behaviour;
struct OpInfo;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();

  // Runs `op`, an operation without argument of the owner's type, after `seconds` (at least 0)
  // of scaled time.
  void invoke(Behaviour& owner, const OpInfo& op, double seconds);
  // Cancels the owner's delayed calls of `op`, or all of them when `op` is nullptr.
  void cancelInvoke(const Behaviour& owner, const OpInfo* op = nullptr);
  bool isInvoking(const Behaviour& owner, const OpInfo* op = nullptr) const;

  RoutineId startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines(const Behaviour& owner);
  std::size_t routineCount(const Behaviour& owner) const;

  // Drops everything the owner scheduled (its object is being destroyed).
  void forget(const Behaviour& owner);
  // The same for many owners at once, in one pass (a scene being cleared).
  void forget(const std::vector<const Behaviour*>& owners);
  // Runs due delayed calls, then due routines.
  void runDue();

  std::size_t pendingCalls() const;
  std::size_t runningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    HandleId owner;
    const OpInfo* op = nullptr;  // nullptr once run or cancelled, until the next sweep
    double due = 0;
    double scheduledAt = 0;
  };
  struct DueCall {
    double due = 0;
    std::size_t index = 0;  // into calls_, which is in scheduling order
  };
  struct RoutineEntry {
    RoutineId id = 0;
    HandleId owner;
    Routine routine;
    WaitRequest wait;
    double due = 0;
    double scheduledAt = 0;
    std::uint64_t frame = 0;
    std::uint64_t order = 0;
    bool stopped = false;
    bool running = false;
  };

  bool callDue(const Call& c) const;
  bool routineDue(const RoutineEntry& r) const;
  // Resumes r once; returns false when it finished or was stopped and may be dropped.
  bool step(RoutineEntry& r);
  void arm(RoutineEntry& r);
  void runDueCalls();
  void runDueRoutines();
  void sweepRoutines();
  void stop(RoutineEntry& r);

  const Time& time_;
  std::uint64_t nextSeq_ = 1;
  // Spent entries are only marked while calls run (indices must hold) and swept afterwards.
  std::vector<Call> calls_;
  std::vector<DueCall> due_;  // runDueCalls' list, kept for its capacity
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::pair<std::uint64_t, RoutineEntry*>> dueRoutines_;  // by order; kept for capacity
  RoutineId nextRoutine_ = 1;
  int resumeDepth_ = 0;
  std::size_t stoppedRoutines_ = 0;  // stopped but not swept yet
};

}  // namespace hh
