#pragma once
// The callback thread of an SDK stand-in. The stand-in hands it a batch of callbacks once a
// frame and waits until the batch is done, so callbacks really run off the main thread while
// their order, and everything they touch, stays the same from run to run.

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

}  // namespace hh
