#pragma once
// Plays a level's walkthrough route (flow/WalkthroughRoute.h), one step after another, through
// the player's inputs alone. Call tick() once before every frame: it reads where things are and
// sets the inputs for that frame, in closed loop.
//
// - drive: steers the truck to the target on its pedals (Go, Brake, <, >, found by what they
//   are bound to), slowing for turns and, with `stop`, braking to a standstill within `within`
//   metres. A target inside the circle the truck turns on (as measured while it drives) is first
//   driven away from on straight, so the truck never circles round it. It waits while no truck
//   has its drive controls on screen.
// - walk: walks `body` to the target on the stick: turning on "Horizontal" (full deflection),
//   walking on "Vertical", turning on the spot while the target is well off to a side.
// - hold / tap: the button, once it is on screen and interactable.
// - wait: at least `seconds` of game time, and until `until` is active (or inactive).
// - key: holds a keyboard key for `seconds` of game time.
// A step that does not end within its `timeout` (real seconds) gets the route stuck.

#include <cstddef>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "flow/WalkthroughRoute.h"

namespace hh {

class Button;
class Engine;
class PlayerInputs;
class TruckController;

class RouteRunner {
 public:
  enum class State { Running, Done, Stuck };

  RouteRunner(Engine& engine, PlayerInputs& hands, std::vector<RouteStep> steps);

  State tick();
  // Why the route got stuck ("step 3 (drive): ..."); empty otherwise.
  const std::string& problem() const { return problem_; }

 private:
  using Step = RouteStep;
  void begin();
  State stuck(const std::string& why);
  bool timedOut() const;
  // Where the step's target is now; false when its object is gone.
  bool target(const Step& s, Vec3& at) const;

  bool drive(const Step& s);
  bool reverse(const Step& s, TruckController& truck, Vec3 goal);
  bool walk(const Step& s);
  bool hold(const Step& s);
  bool tap(const Step& s);
  bool wait(const Step& s);
  bool key(const Step& s);

  TruckController* truckFor(const Step& s);
  // The truck's pedal bound to `call` ("TruckController.ThrottleDown", ...).
  Button* pedal(int which, const GameObject& truck);
  void pedals(bool go, bool brake, bool left, bool right, const GameObject& truck);
  float turningRadius(const TruckController& truck);

  Engine& engine_;
  PlayerInputs& hands_;
  std::vector<Step> steps_;
  std::size_t current_ = 0;
  bool started_ = false;
  double realStart_ = 0, gameStart_ = 0;
  Ref<TruckController> truck_;
  Ref<Button> pedals_[4];
  bool opening_ = false;  // driving on straight to get a target out of the turning circle
  int lastSide_ = 0;      // which way the pedals steered in the last tick: -1, 0 or 1
  int steadyTicks_ = 0;   // ticks in a row the pedals have steered that way
  Vec3 lastPosition_;     // where the truck was, and its heading, at the last tick
  float lastYaw_ = 0;
  float measured_ = 0;     // the truck's turning radius as driven; 0 before it was measured
  double holdSince_ = -1;  // game time the held button went down; -1 before
  // How the step stands, for the message when it times out: a text, after a distance when it
  // has one. Written every tick, so it is put into words only when a step times out.
  struct Note {
    const char* text = "";
    float metres = -1;  // none when negative
    std::string written() const;
  };
  Note note_;
  std::string problem_;
};

}  // namespace hh
