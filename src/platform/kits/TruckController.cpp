/*
 * Each physics step first reduces buttons, keys and axes to throttle_, steer_ and brake_, then
 * turns those into steering angle, engine force and brake impulse on the Bullet vehicle. The input
 * is read even without a Rigidbody, but forces need both a body and a vehicle from the physics
 * world. The button operations only set flags, which take effect at the next step.
 */
#include "kits/TruckController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "physics/Rigidbody.h"

namespace hh {
namespace {
float held(const Input& in, Control c) {
  return in.held(c) ? 1.0f : 0.0f;
}
}  // namespace

bool TruckController::hasDriveInput() const {
  return attached() && isActiveAndEnabled() && controlsShown(controls);
}

void TruckController::readInput() {
  throttle_ = steer_ = brake_ = 0;
  if (!hasDriveInput()) {
    // Forgets held pedals, so none stays pressed if its release never arrives while the controls
    // are hidden.
    buttons_ = {};
    return;
  }
  const Input& in = engine().input();
  float forward = held(in, Control::Forward) - held(in, Control::Back) +
                  (buttons_.throttle ? 1.0f : 0.0f) + in.axis("Vertical");
  float turn = held(in, Control::Right) - held(in, Control::Left) + (buttons_.right ? 1.0f : 0.0f) -
               (buttons_.left ? 1.0f : 0.0f) + in.axis("Horizontal");
  // The Brake pedal reverses once the truck has stood still with it held for `reverseAfter`
  // seconds, and goes on reversing while held; Space only ever brakes.
  bool pedalReverses = false;
  if (buttons_.brake) {
    float v = speed();
    if (v < -kStill || (std::abs(v) <= kStill && brakeHeldStill_ >= reverseAfter)) {
      pedalReverses = true;
    } else if (std::abs(v) <= kStill) {
      // Counts only while the truck is within kStill: at 0.02 s a step, the default 0.5 s takes
      // about 25 steps. Reversing leaves the timer alone, so the slow first movement backwards
      // does not interrupt it.
      brakeHeldStill_ += engine().time().fixedDeltaTime;
    } else {
      brakeHeldStill_ = 0;
    }
  } else {
    brakeHeldStill_ = 0;
  }
  // Subtracted before the clamp, so the Throttle button held alone with it cancels out: 1 - 1 = 0.
  if (pedalReverses) forward -= 1;
  throttle_ = std::clamp(forward, -1.0f, 1.0f);
  steer_ = std::clamp(turn, -1.0f, 1.0f);
  // The pedal either brakes or reverses in a step, while Action brakes even when the pedal
  // reverses.
  brake_ = (buttons_.brake && !pedalReverses) || in.held(Control::Action) ? 1.0f : 0.0f;
}

float TruckController::speed() const {
  if (!attached()) return 0;
  auto* body = gameObject().getComponent<Rigidbody>();
  // Only motion along the truck's forward axis counts, so a purely sideways slide reads as 0.
  return body ? dot(body->velocity(), transform().forward()) : 0;
}

void TruckController::fixedUpdate() {
  readInput();
  auto* body = gameObject().getComponent<Rigidbody>();
  if (body) apply(*body);
}

void TruckController::apply(Rigidbody& body) {
  PhysicsWorld* world = PhysicsWorld::of(engine());
  btRaycastVehicle* v = world ? world->vehicle(body, wheels) : nullptr;
  wheelsOnGround_ = 0;
  if (!v) return;
  for (int i = 0; i < v->getNumWheels(); ++i) {
    if (v->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround_;
  }
  float dt = engine().time().deltaTime;
  float target = steer_ * maxSteerAngle;
  float turn = steerSpeed * dt;
  // Limits the change per step: 120 degrees per second at 0.02 s allows 2.4 degrees.
  wheelAngle_ += std::clamp(target - wheelAngle_, -turn, turn);
  float v0 = speed();
  // Negative throttle brakes while rolling forward and reverses once stopped.
  bool braking = brake_ > 0 || (throttle_ < 0 && v0 > 0.5f);
  float drive = braking ? 0 : throttle_;
  // Cuts only a push along the direction of travel, so throttle against it still works at top
  // speed.
  if (std::abs(v0) > maxSpeed && drive * v0 > 0) drive = 0;
  // The two rear wheels share the force: 6 m/s² on 1000 kg is 3000 N each.
  float perWheelForce = drive * acceleration * body.mass() / 2;
  // Negative throttle brakes in proportion: -0.5 without brake input gives 6 of the default 12
  // m/s². Coasting loses a nominal 0.5 m/s².
  float decel = braking ? brakeDecel * std::max(brake_, std::abs(throttle_)) : 0.5f;
  if (drive != 0) decel = 0;
  // Bullet takes the brake as an impulse per wheel: 12 * 1000 kg * 0.02 s / 4 = 60.
  float brakeImpulse = decel * body.mass() * dt / 4;
  for (int i = 0; i < v->getNumWheels(); ++i) {
    // Wheels 0 and 1 count as the front pair, so the vehicle must have them added first.
    bool front = i < 2;
    v->setSteeringValue(front ? wheelAngle_ * kDegToRad : 0, i);
    v->applyEngineForce(front ? 0 : perWheelForce, i);
    v->setBrake(brakeImpulse, i);
  }
}

void TruckController::onDisable() {
  buttons_ = {};
  brakeHeldStill_ = 0;
  wheelsOnGround_ = 0;
  throttle_ = steer_ = brake_ = 0;
  auto* body = gameObject().getComponent<Rigidbody>();
  PhysicsWorld* world = PhysicsWorld::of(engine());
  if (body && world) world->dropVehicle(*body);
}

void TruckController::bind(TypeBuilder<TruckController>& t) {
  t.field("controls", &TruckController::controls);
  t.field("acceleration", &TruckController::acceleration);
  t.field("brakeDecel", &TruckController::brakeDecel);
  t.field("reverseAfter", &TruckController::reverseAfter);
  t.field("maxSteerAngle", &TruckController::maxSteerAngle);
  t.field("steerSpeed", &TruckController::steerSpeed);
  t.field("maxSpeed", &TruckController::maxSpeed);
  t.readonly("throttle", &TruckController::throttle);
  t.readonly("steering", &TruckController::steering);
  t.readonly("speed", &TruckController::speed);
  t.op("ThrottleDown", &TruckController::throttleDown);
  t.op("ThrottleUp", &TruckController::throttleUp);
  t.op("BrakeDown", &TruckController::brakeDown);
  t.op("BrakeUp", &TruckController::brakeUp);
  t.op("LeftDown", &TruckController::leftDown);
  t.op("LeftUp", &TruckController::leftUp);
  t.op("RightDown", &TruckController::rightDown);
  t.op("RightUp", &TruckController::rightUp);
}

}  // namespace hh
