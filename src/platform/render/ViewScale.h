#pragma once
// The 3D view's internal resolution, as a fraction of the window's (the screen widgets are always
// drawn at the window's full resolution). A fixed choice holds; automatic starts sharp and
// follows the measured frame time: when the typical frame of the last kWindow frames misses the
// frame budget, the view drops to the resolution that would meet it (in steps of at least
// kStep, never below kMinimum); when frames are well inside the budget it climbs one step back,
// only where the step's predicted cost (the pixels grow with the square of the scale) still
// fits. The typical frame is the window's median, so one stall (a level loading) changes nothing.
// A frame's cost is counted from the start of one drawn frame to the start of the next: with
// vertical sync a fast frame reads as the display's period, which keeps the view where it is.
//
// A lower resolution is kept only where it is measured faster: the window after a drop is
// compared with the one before it, and when the drop bought less than kWorthwhile of the frame
// (a software renderer, whose upscale costs about what the pixels saved), the view goes back
// to the sharper resolution and never drops below it again.

#include <array>

namespace hh {

class ViewScale {
 public:
  static constexpr float kMinimum = 0.5f;
  static constexpr float kStep = 0.1f;
  static constexpr int kWindow = 24;
  // A drop must make the typical frame at least this much shorter to be kept.
  static constexpr double kWorthwhile = 0.05;

  // `budget`: seconds a frame may take (1/60 s: 60 frames per second).
  explicit ViewScale(double budget = 1.0 / 60) : budget_(budget) {}

  // 0 for automatic, else the fraction to hold (clamped to kMinimum..1).
  void setFixed(float scale);
  bool automatic() const { return fixed_ <= 0; }
  // Notes one drawn frame's real duration in seconds.
  void noteFrame(double seconds);
  float scale() const { return automatic() ? scale_ : fixed_; }
  // The lowest resolution automatic may still choose (raised when a drop did not pay).
  float floor() const { return floor_; }

 private:
  double budget_;
  float fixed_ = 0;
  float scale_ = 1;
  float floor_ = kMinimum;
  // The resolution and typical frame before the last drop, while the drop is on trial.
  float trialFrom_ = 0;
  double trialFromFrame_ = 0;
  std::array<double, kWindow> frames_{};
  int count_ = 0;
};

}  // namespace hh
