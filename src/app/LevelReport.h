#pragma once
// What became of one level of a walkthrough, and the line it prints for it:
//
//   horse 2  won        42.4 s  timer 1:58 of 2:40
//   camel 3  stuck      95.0 s  timer 0:31 of 4:30  (step 4 (drive): not done after 90 s: ...)
//
// A level counts as won only when it was completed with at least a quarter of its timer left,
// so that a person playing it has room to spare, and its timer counted down while it was played
// (a clock that never started would leave every level "won" with all its time); the timer is
// what the level's timer label read (noteTimer). In a game the player set to play without a
// clock (the relaxed setting's "No clock") a completion is a win.

#include <optional>
#include <string>
#include <string_view>

namespace hh {

struct LevelReport {
  enum class Outcome { Completed, Failed, Stuck, Locked };

  int mode = 0;  // row of kModes (flow/ProgressKeys.h)
  int level = 1;
  Outcome outcome = Outcome::Stuck;
  double gameSeconds = 0;         // game time from the level's start to its outcome
  std::optional<int> timerTotal;  // seconds
  std::optional<int> timerLeft;   // seconds
  bool timerRan = false;          // a reading fell below the one before since the timer was set
  bool noClock = false;           // played without a clock, as the player chose
  std::string detail;             // what went wrong, for people

  // Takes one reading of the timer label: a reading above the last is the timer being set
  // (again, as the horse level-3 cut scene does), which makes it the level's time.
  void noteTimer(int seconds);

  bool won() const;
  // The word for the outcome: "won", "too slow", "timer off" (completed, but the timer never
  // counted down), "no timer", "failed", "stuck" or "locked".
  const char* verdict() const;
  std::string line() const;

  // Seconds in a label reading M:SS ("2:40", also inside other text), or nothing.
  static std::optional<int> readTimer(std::string_view label);
};

}  // namespace hh
