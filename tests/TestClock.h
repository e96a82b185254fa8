#pragma once
// Driving the engine's clock by hand in tests.

#include <algorithm>

#include "core/Engine.h"

namespace hh::test {

// Runs `n` frames of `dt` seconds each.
inline void runFrames(Engine& engine, int n, double dt = 1.0 / 60.0) {
  for (int i = 0; i < n; ++i)
    engine.runFrame(dt);
}

// Runs whole frames of `dt` until `seconds` of unscaled time have passed.
inline void runFor(Engine& engine, double seconds, double dt = 1.0 / 60.0) {
  double end = engine.time().unscaledTime + seconds - 1e-9;
  while (engine.time().unscaledTime < end)
    engine.runFrame(dt);
}

// The same, with the last frame shortened so the clock lands on the end exactly.
inline void runForExactly(Engine& engine, double seconds, double dt = 1.0 / 60.0) {
  double end = engine.time().unscaledTime + seconds - 1e-9;
  while (engine.time().unscaledTime < end) {
    engine.runFrame(std::min(dt, end + 1e-9 - engine.time().unscaledTime));
  }
}

// Frames are drawn from now on, by nothing: the draw-only steps run as they do in a window.
inline void drawFrames(Engine& engine) {
  engine.setRenderHook([] {});
}

}  // namespace hh::test
