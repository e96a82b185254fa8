/*
 * Swaps the queued actions out under the mutex and runs them after releasing it, so an action may
 * itself call post() without deadlock.
 */
#include "core/MainThreadDispatcher.h"

namespace hh {

void MainThreadDispatcher::post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadDispatcher::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& action : batch)
    action();
}

bool MainThreadDispatcher::empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace hh
