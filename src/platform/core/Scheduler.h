#pragma once
// Delayed calls by operation name and timed routines, resumed by the engine between frames.
//
// A call or wait fires in a later frame than the one that scheduled it, once its clock has
// reached the due time; scaled ones also need scaled time to have moved since they were
// scheduled, so nothing scaled fires while the time scale is 0. Due calls run in order of due
// time (ties in order of scheduling), then due routines in order of scheduling.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/Routine.h"
#include "core/Time.h"

namespace hh {

class Behaviour;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();

  void invoke(Behaviour& owner, std::string op, double seconds);
  // Cancels the owner's delayed calls of `op`, or all of them when `op` is empty.
  void cancelInvoke(const Behaviour& owner, std::string_view op = {});
  bool isInvoking(const Behaviour& owner, std::string_view op = {}) const;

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

  std::size_t pendingCalls() const { return calls_.size(); }
  std::size_t runningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    HandleId owner;
    std::string op;
    double due = 0;
    double scheduledAt = 0;
    std::uint64_t frame = 0;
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

  const Time& time_;
  std::uint64_t nextSeq_ = 1;
  std::map<std::uint64_t, Call> calls_;  // by scheduling order
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutine_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace hh
