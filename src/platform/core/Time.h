#pragma once
// The engine's clock for the current frame. Scaled time stops at time scale 0; unscaled time
// always runs. Inside a physics step, deltaTime is the fixed step.

#include <cstdint>

namespace hh {

struct Time {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  float deltaTime = 0;      // scaled length of this frame (or of the physics step)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  std::uint64_t frame = 0;  // frames run so far; the frame being run has this number
  bool inFixedStep = false;
};

}  // namespace hh
