#pragma once
// The callback thread of an SDK stand-in. The stand-in hands it a batch of callbacks once a
// frame and waits until the batch is done, so callbacks really run off the main thread while
// their order, and everything they touch, stays the same from run to run.

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hh {

class SdkWorker {
 public:
  // Starts the thread; `name` appears in the error line of a callback that throws.
  explicit SdkWorker(std::string name);
  // Joins the thread. Must not be called from a callback.
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Runs `tasks` on the worker thread, in order, and returns when the last one has finished.
  // Call from one thread only (the main thread), never from a task. A task that throws is
  // logged as an error and the batch goes on.
  void runBatch(std::vector<std::function<void()>> tasks);

  // The thread the callbacks run on.
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  void loop();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<std::function<void()>> batch_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

// Moves the callbacks of `pending` that are due at `now` into `batch`: in order of due time,
// then of request, each entry's atCollect run on the way (main thread, under the caller's
// lock). Entries have `due`, `order`, `atCollect` and `task`.
template <class Pending>
void collectDueTasks(std::vector<Pending>& pending, double now,
                     std::vector<std::function<void()>>& batch) {
  constexpr double kDueSlack = 1e-9;  // unscaled time is a sum of frame lengths
  std::vector<Pending> due;
  std::erase_if(pending, [&](Pending& p) {
    if (p.due > now + kDueSlack) return false;
    due.push_back(std::move(p));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) {
    if (p.atCollect) p.atCollect();
    batch.push_back(std::move(p.task));
  }
}

}  // namespace hh
