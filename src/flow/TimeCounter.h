#pragma once
// The level timer: a count-down of `Minutes` and `Seconds`, one tick per second of scaled game
// time, that shows the time-up screen when it runs out.
//
// The two fields are read together as one total of seconds (Minutes × 60 + Seconds), whatever
// the writer put in each: 5:60 counts down from 6:00, 2:-1 from 1:59. Every tick takes one
// second from the total and writes it back as whole minutes and seconds 0..59, and the label
// always shows the total as M:SS ("2:05", "0:00"). When a tick brings the total to 0 the level
// fails once through LevelOutcome with `timeup` (level sounds off, time scale 0); the timer
// then stays at 0:00 and never ticks again. The clock also stops once the level has been
// completed or failed another way.
//
// Nothing ticks until `StartTime`. One tick chain runs at a time: a second StartTime while the
// count-down runs changes nothing. Ticks are timed routines on the timer's own object: they
// stand still while the game is paused (time scale 0), and while the object is inactive (the
// pause panel hides the label); its next activation lets the clock run on from where it stood,
// with what was left of the second it was in.
//
// While `cover` (the level's "Get ready" panel) is shown, a started clock waits: the count-down
// begins when the player can see the level.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class TimeCounter : public Behaviour {
 public:
  Ref<Text> TimerText;       // the on-screen time
  float Minutes = 0;         // minutes left; written by the mission managers
  float Seconds = 0;         // seconds left; written by the mission managers
  ObjectRef timeup;          // the time-up screen
  bool check = false;        // the count-down ticks only while set; set on the first frame
  ObjectRef tempgameobject;  // "All Audio Sources", found at time-up
  ObjectRef cover;           // while shown, the count-down does not begin

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

  // Starts the count-down: the first tick comes 1 second later.
  void StartTime();
  // One tick: one second less; time-up when the total reaches 0.
  void CountDown();
  void MinusMinute();
  void MinusSeconds();
  // Sets the time to 0:00; the next tick ends the count-down.
  void StopTimer();
  // Shows the time left on the label.
  void Chk_Update();

  // Seconds left, as the fields read now (never below 0).
  int totalSeconds() const;
  // True while a tick is due.
  bool running() const;
  // True once the time has run out.
  bool timedOut() const { return timedOut_; }
  // "M:SS" for a total of seconds.
  static std::string format(int totalSeconds);
  // True while `cover` is shown: the level cannot be seen yet.
  bool coverShown() const;

  static void bind(TypeBuilder<TimeCounter>& t);

 private:
  Routine ticks(double firstWait);
  // One second less; returns false when the time has run out.
  bool tick();
  void timeUp();
  // True once the level has been completed or failed: the clock stops there.
  static bool levelDecided();
  void showTime();

  bool timedOut_ = false;
  bool counting_ = false;    // started, and not yet run out or stopped by the outcome
  double nextTickAt_ = 0;    // scaled game time of the next tick, while counting
  double leftOfSecond_ = 1;  // what was left of the second when the object went inactive
};

}  // namespace hh
