#pragma once
// The handler, the human character of a level, walked one physics step at a time: forward and
// back along its facing and turned about its own up axis, by moving its Rigidbody. Input:
//   - the joystick axes "Vertical" and "Horizontal" (any non-zero value moves or turns);
//   - keys A and D, which turn only in the physics steps of the frame in which they went down;
//   - the on-screen direction buttons: press calls `_forwad`, `_backward`, `_left` or `_right`,
//     release calls `_upstate`.
// Drives the animator parameters "walk" and "back". With the stick at rest (vertical exactly 0)
// and the "run" axis not above 0, every step ends with both false.
// While `controls` (the controls of play) is set and hidden, the step reads no input at all and
// ends with both false: nothing the player does moves the handler under the level's "Get ready"
// cover, which hides those controls.
//
// Note the turn flags: `left` turns the handler the way a positive horizontal axis does (to
// its right) and `right` the way a negative one does, so a level wires its left-turn button to
// `_right` and its right-turn button to `_left`.
//
// The animator and the rigid body are looked up on the handler's own object on the first frame;
// without a body the handler stays where it is (one debug line says so).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Animator;
class Rigidbody;

class HandlerController : public Behaviour {
 public:
  ObjectRef controls;    // while set and hidden, no input moves the handler
  float moveSpeed = 3;   // world units per second
  float turnSpeed = 90;  // degrees per second
  bool forward = false;
  bool backward = false;
  bool left = false;
  bool right = false;
  Ref<Animator> Person;
  Ref<Rigidbody> rb;

  void start() override;
  void fixedUpdate() override;

  void _forwad();
  void _backward();
  void _left();
  void _right();
  void _upstate();

  static void bind(TypeBuilder<HandlerController>& t);

 private:
  void setParameter(const char* name, bool value);
  bool missingReported_ = false;
};

}  // namespace hh
