/*
 * Moves a rigid body from stick, key and button input and mirrors the motion in two animator
 * parameters. The button operations only set flags and parameters; `fixedUpdate` reads the flags
 * together with the axes and does the moving. Its blocks run in a fixed order, and later ones
 * overwrite the parameters set by earlier ones.
 */
#include "world/HandlerController.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/Rigidbody.h"
#include "scene/Animator.h"

namespace hh {

void HandlerController::start() {
  Person = gameObject().getComponent<Animator>();
  rb = gameObject().getComponent<Rigidbody>();
  if (!Person) Log::debug("Human_Controller: no animator on " + gameObject().name());
}

void HandlerController::fixedUpdate() {
  Rigidbody* body = rb.get();
  if (!body) {
    if (!missingReported_) {
      Log::debug("Human_Controller: no rigid body to move on " + gameObject().name());
    }
    // Keeps the message to a single line, although this branch is taken in every step without a
    // body.
    missingReported_ = true;
    return;
  }
  // The direction flags are left as they are, so a button still held takes effect once the
  // controls are shown.
  if (!controlsShown(controls)) {
    setParameter("back", false);
    setParameter("walk", false);
    return;
  }
  const Input& in = engine().input();
  const float dt = engine().time().deltaTime;
  auto facing = [body] { return body->rotation() * Vec3::forward(); };
  auto turn = [body](float degrees) {
    body->moveRotation(body->rotation() * Quat::axisAngle(Vec3::up(), degrees));
  };
  // Only the sign of an axis counts: a slight push moves at full speed. At `moveSpeed` 3 a step of
  // 0.02 s covers 0.06 units.
  if (in.axis("Vertical") < 0 || backward) {
    body->movePosition(body->position() - facing() * (moveSpeed * dt));
    setParameter("back", true);
    setParameter("walk", false);
  }
  // Not an else: if the stick and a button disagree, both blocks run and the parameters end up as
  // for walking forward.
  if (in.axis("Vertical") > 0 || forward) {
    body->movePosition(body->position() + facing() * (moveSpeed * dt));
    setParameter("back", false);
    setParameter("walk", true);
  }
  if (in.axis("Horizontal") < 0 || in.pressed(Control::Left) || right) {
    turn(-turnSpeed * dt);
    setParameter("walk", true);
  }
  if (in.axis("Horizontal") > 0 || in.pressed(Control::Right) || left) {
    turn(turnSpeed * dt);
    setParameter("walk", true);
  }
  // Must come last, since it overrides what the blocks above set. It looks at the axes and not at
  // the flags, so turning with the stick at rest also ends with both parameters false.
  if (in.axis("Vertical") == 0 && !(in.axis("run") > 0)) {
    setParameter("back", false);
    setParameter("walk", false);
  }
}

void HandlerController::setParameter(const char* name, bool value) {
  if (Animator* a = Person.get()) a->setBool(name, value);
}

void HandlerController::_forwad() {
  forward = true;
  backward = false;
}

// Forward and backward cancel each other but leave the turn flags alone, so walking and turning
// can be combined.
void HandlerController::_backward() {
  forward = false;
  backward = true;
  setParameter("walk", true);
}

void HandlerController::_left() {
  left = true;
  right = false;
  setParameter("walk", true);
}

void HandlerController::_right() {
  left = false;
  right = true;
  setParameter("walk", true);
}

// Clears all four flags, so releasing one button also ends a direction still held on another.
void HandlerController::_upstate() {
  setParameter("walk", false);
  setParameter("back", false);
  forward = backward = left = right = false;
}

void HandlerController::bind(TypeBuilder<HandlerController>& t) {
  t.field("controls", &HandlerController::controls);
  t.field("moveSpeed", &HandlerController::moveSpeed);
  t.field("turnSpeed", &HandlerController::turnSpeed);
  t.field("forward", &HandlerController::forward);
  t.field("backward", &HandlerController::backward);
  t.field("left", &HandlerController::left);
  t.field("right", &HandlerController::right);
  t.field("Person", &HandlerController::Person);
  t.field("rb", &HandlerController::rb);
  t.op("_forwad", &HandlerController::_forwad);
  t.op("_backward", &HandlerController::_backward);
  t.op("_left", &HandlerController::_left);
  t.op("_right", &HandlerController::_right);
  t.op("_upstate", &HandlerController::_upstate);
}

}  // namespace hh
