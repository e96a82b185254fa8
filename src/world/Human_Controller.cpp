/*
 * Moves and turns a rigid body from the input axes and four held flags, and mirrors the motion in
 * the animator's "walk" and "back" parameters. The flag methods record what is held and touch the
 * parameters at once, but the displacement waits for the next physics step, which reads flags and
 * axes together. A step needs the body that start looked up, while a missing animator costs only
 * the parameters.
 */
#include "world/Human_Controller.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/Rigidbody.h"
#include "scene/Animator.h"

namespace hh {

void Human_Controller::start() {
  Person = gameObject().getComponent<Animator>();
  rb = gameObject().getComponent<Rigidbody>();
  if (!Person) Log::debug("Human_Controller: no animator on " + gameObject().name());
}

void Human_Controller::fixedUpdate() {
  Rigidbody* body = rb.get();
  if (!body) {
    // Each step without a body returns here, but the flag limits the message to the first of them.
    if (!missingReported_) {
      Log::debug("Human_Controller: no rigid body to move on " + gameObject().name());
    }
    missingReported_ = true;
    return;
  }
  // Tested before any input is read. Both parameters are cleared on the way out, so an animator
  // caught walking does not go on once the controls are hidden.
  if (!controlsShown(controls)) {
    setParameter("back", false);
    setParameter("walk", false);
    return;
  }
  const Input& in = engine().input();
  const float dt = engine().time().deltaTime;
  auto facing = [body] { return body->rotation() * Vec3::forward(); };
  auto turn = [body](float degrees) {
    // Multiplying on the right turns the body about its own up axis. With turnSpeed 90 and a step
    // of 0.02 s the turn is 1.8 degrees.
    body->moveRotation(body->rotation() * Quat::axisAngle(Vec3::up(), degrees));
  };
  if (in.axis("Vertical") < 0 || backward) {
    body->movePosition(body->position() - facing() * (moveSpeed * dt));
    setParameter("back", true);
    setParameter("walk", false);
  }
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
  if (in.axis("Vertical") == 0 && !(in.axis("run") > 0)) {
    setParameter("back", false);
    setParameter("walk", false);
  }
}

void Human_Controller::setParameter(const char* name, bool value) {
  if (Animator* a = Person.get()) a->setBool(name, value);
}

void Human_Controller::_forwad() {
  forward = true;
  backward = false;
}

void Human_Controller::_backward() {
  forward = false;
  backward = true;
  setParameter("walk", true);
}

void Human_Controller::_left() {
  left = true;
  right = false;
  setParameter("walk", true);
}

void Human_Controller::_right() {
  left = false;
  right = true;
  setParameter("walk", true);
}

// The step itself never clears the held flags, so a held direction lasts from step to step until
// this call or the opposite direction's method resets it.
void Human_Controller::_upstate() {
  setParameter("walk", false);
  setParameter("back", false);
  forward = backward = left = right = false;
}

void Human_Controller::bind(TypeBuilder<Human_Controller>& t) {
  t.field("controls", &Human_Controller::controls);
  t.field("moveSpeed", &Human_Controller::moveSpeed);
  t.field("turnSpeed", &Human_Controller::turnSpeed);
  t.field("forward", &Human_Controller::forward);
  t.field("backward", &Human_Controller::backward);
  t.field("left", &Human_Controller::left);
  t.field("right", &Human_Controller::right);
  t.field("Person", &Human_Controller::Person);
  t.field("rb", &Human_Controller::rb);
  t.op("_forwad", &Human_Controller::_forwad);
  t.op("_backward", &Human_Controller::_backward);
  t.op("_left", &Human_Controller::_left);
  t.op("_right", &Human_Controller::_right);
  t.op("_upstate", &Human_Controller::_upstate);
}

}  // namespace hh
