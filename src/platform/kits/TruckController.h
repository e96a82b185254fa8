#pragma once
// Drives the Rigidbody on its own object as a four-wheeled raycast vehicle (front wheels steer,
// rear wheels drive). Input, read every physics step while enabled:
//   - the on-screen drive controls: the Throttle / Brake / Left / Right press and release
//     operations (bound to held buttons under `controls`);
//   - the keyboard: the Forward, Back, Left and Right controls' keys held (W / Up, S / Down,
//     A / Left, D / Right unless rebound), the Action control's (Space) to brake;
//   - the "Vertical" and "Horizontal" axes (the driver's `axis` command).
// While `controls` is set and not active in the hierarchy the truck gets no drive input at
// all: it rolls to a stop. Reverse is Down / negative throttle once the truck has stopped, or
// the Brake pedal held on after the truck has stood still with it for `reverseAfter` seconds
// (so a player on the screen's pedals or a pad can back up; Space only brakes).

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "physics/PhysicsWorld.h"

namespace hh {

class Rigidbody;

class TruckController : public Behaviour {
 public:
  ObjectRef controls;
  float acceleration = 6;     // m/s² at full throttle
  float brakeDecel = 12;      // m/s² at full brake
  float maxSteerAngle = 30;   // degrees
  float steerSpeed = 120;     // degrees per second the front wheels turn
  float maxSpeed = 25;        // m/s; the engine stops pushing above it
  float reverseAfter = 0.5f;  // seconds standing still on the Brake pedal before it reverses
  VehicleSpec wheels;

  // Drive input after the gates above, each in -1..1 (brake 0..1): what the last step used.
  float throttle() const { return throttle_; }
  float steering() const { return steer_; }
  float brake() const { return brake_; }
  // Degrees the front wheels are turned (positive: to the right).
  float wheelAngle() const { return wheelAngle_; }
  // Forward speed in m/s (negative when reversing).
  float speed() const;
  bool hasDriveInput() const;
  // Wheels that touched the ground in the last physics step (0 before the first).
  int wheelsOnGround() const { return wheelsOnGround_; }

  void throttleDown() { buttons_.throttle = true; }
  void throttleUp() { buttons_.throttle = false; }
  void brakeDown() { buttons_.brake = true; }
  void brakeUp() { buttons_.brake = false; }
  void leftDown() { buttons_.left = true; }
  void leftUp() { buttons_.left = false; }
  void rightDown() { buttons_.right = true; }
  void rightUp() { buttons_.right = false; }

  void fixedUpdate() override;
  void onDisable() override;

  static void bind(TypeBuilder<TruckController>& t);

 private:
  struct Buttons {
    bool throttle = false, brake = false, left = false, right = false;
  };
  void readInput();
  void apply(Rigidbody& body);

  static constexpr float kStill = 0.3f;  // m/s: standing still, for the Brake pedal

  Buttons buttons_;
  float brakeHeldStill_ = 0;  // seconds the Brake pedal has been held with the truck still
  float throttle_ = 0, steer_ = 0, brake_ = 0;
  float wheelAngle_ = 0;  // degrees, follows steer_ at steerSpeed
  int wheelsOnGround_ = 0;
};

}  // namespace hh
