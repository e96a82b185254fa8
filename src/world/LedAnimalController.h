#pragma once
// A led animal, walked one physics step at a time by moving its Rigidbody along its facing and
// turning it about its own up axis. Other behaviours hand the animal to the player and take it
// back by enabling and disabling this controller.
//
// Step (every physics step, in this order):
//   - "Vertical" below 0 (the stick pulled back) or above 0 walks the animal FORWARD at full
//     speed with the "Walk" clip and the looping `walk` sound at pitch 0.5; it never walks
//     backwards. After an action (`checksound`), the next forward step restarts the sound.
//   - "Horizontal" below -0.8 or key A (only in the frame it went down) turns left,
//     above 0.8 or key D turns right, with the "Walk" clip. Exactly +-0.8 does not turn.
// Nothing returns the animal to rest in the step: with the stick released the last clip and
// the walking sound go on until `up` or the end of an action's routine.
// While `controls` (the controls of play) is set and hidden, the step reads no input at all:
// neither the stick nor keys nor a pad move the animal under the level's "Get ready" cover,
// which hides those controls.
// Every frame the animal is held upright (pitch and roll 0, yaw kept).
//
// Actions (called by the mission managers on the level's action buttons):
//   `_downstate` rears ("Up" clip, the `_up` sound once, debug line "work"), back to "Idle"
//   and silent 2.7 s of scaled time later; `Kick` kicks ("Kick", `kick` once), back after 1 s;
//   `up` returns at once to "Idle" and silences the audio source. Each action starts its own
//   routine; an earlier one that ends first still returns the animal to rest.
//
// Trigger reactions (they run while the controller is disabled too): entering an
// "animalsounds" volume enables that volume's audio source; with `marksParking` set, staying in
// a "parking" zone turns the zone's marker (the first material of the renderer on its child 2)
// yellow.
//
// The clip animation, rigid body and audio source are looked up on the controller's own object
// on the first frame; a missing one is reported once in the debug log and its part is skipped.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Animation;
class AudioSource;
class Rigidbody;

class LedAnimalController : public Behaviour {
 public:
  ObjectRef controls;    // while set and hidden, no input moves the animal
  float moveSpeed = 3;   // world units per second
  float turnSpeed = 90;  // degrees per second
  Ref<Animation> Person;
  Ref<Rigidbody> rb;
  Ref<AudioSource> _audiosource;
  bool checksound = false;    // set by the sounding actions; the next forward step restarts walk
  std::string walk;           // looping walking sound
  std::string _up;            // sound of the up action
  std::string kick;           // sound of the kick action
  bool marksParking = false;  // a "parking" zone it stands in turns its marker yellow

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;

  void _downstate();
  void Kick();
  void up();

  static void bind(TypeBuilder<LedAnimalController>& t);

 private:
  Routine wait();
  Routine wait1();
  void crossFade(const char* clip);
  void walkSound();
  void move(float speed, float dt);
  void turn(float degrees);
  void report(int bit, const char* what);
  int reported_ = 0;  // bit per missing component already reported
};

}  // namespace hh
