#pragma once
// Timed routines as C++20 coroutines. A behaviour writes
//
//   Routine LoadScene() {
//     co_await NextFrame{};
//     while (!done) { step(); co_await NextFrame{}; }
//     co_await WaitSeconds{1.5};      // scaled time: stops while the time scale is 0
//     co_await WaitRealSeconds{3};    // unscaled time
//   }
//
// and starts it with Behaviour::startRoutine(LoadScene()). The engine resumes it between frames.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace hh {

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
};

using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  // Runs the routine up to its next wait. Returns false once it has finished.
  bool resume() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    return !handle_.done();
  }
  bool done() const { return !handle_ || handle_.done(); }
  WaitRequest wait() const { return handle_ ? handle_.promise().wait : WaitRequest{}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

template <WaitKind Kind>
struct WaitAwaiter {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {Kind, seconds}; }
  void await_resume() const noexcept {}
};

// Resume at the next frame.
struct NextFrame : WaitAwaiter<WaitKind::NextFrame> {};
// Resume after this many seconds of scaled time.
struct WaitSeconds : WaitAwaiter<WaitKind::ScaledSeconds> {
  explicit WaitSeconds(double s) : WaitAwaiter{s} {}
};
// Resume after this many seconds of unscaled (real) time.
struct WaitRealSeconds : WaitAwaiter<WaitKind::RealSeconds> {
  explicit WaitRealSeconds(double s) : WaitAwaiter{s} {}
};

}  // namespace hh
