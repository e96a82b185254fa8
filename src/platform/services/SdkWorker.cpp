/*
 * Passes batches from the calling thread to one worker thread and blocks the caller until each is
 * done; busy_ marks a batch in flight, and mutex_ guards it with batch_ and stop_.
 */
#include "services/SdkWorker.h"

#include <exception>

#include "core/Log.h"

namespace hh {

SdkWorker::SdkWorker(std::string name) : name_(std::move(name)), thread_([this] { loop(); }) {}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SdkWorker::runBatch(std::vector<std::function<void()>> tasks) {
  if (tasks.empty()) return;
  std::unique_lock lock(mutex_);
  batch_ = std::move(tasks);
  busy_ = true;
  wake_.notify_one();
  // Waiting releases the mutex, which loop() needs to take the batch.
  finished_.wait(lock, [this] { return !busy_; });
}

void SdkWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stop_; });
    // Tested instead of stop_, so a batch already handed over still runs before the thread ends.
    if (!busy_) return;
    std::vector<std::function<void()>> tasks = std::move(batch_);
    batch_.clear();
    lock.unlock();
    for (auto& task : tasks) {
      try {
        task();
      } catch (const std::exception& e) {
        Log::error(name_ + ": a callback threw: " + e.what());
      } catch (...) {
        Log::error(name_ + ": a callback threw");
      }
    }
    lock.lock();
    busy_ = false;
    finished_.notify_one();
  }
}

}  // namespace hh
