#pragma once
// Hands actions from other threads (the SDK stand-ins' callback threads) to the main thread.
// Actions run in the order they were posted, at the next frame's dispatch step.

#include <functional>
#include <mutex>
#include <vector>

namespace hh {

class MainThreadDispatcher {
 public:
  // Safe from any thread.
  void post(std::function<void()> action);
  // Runs the actions posted so far; actions posted while running wait for the next call.
  void runPending();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace hh
