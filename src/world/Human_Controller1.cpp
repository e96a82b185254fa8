/*
 * Walks an animal by its rigid body and keeps its animation clip and its single audio source in
 * step with what it is doing. The physics step handles walking and turning, while the action
 * methods play a clip and a sound and leave the return to rest to a timed routine. The two sides
 * share the audio source and checksound: an action takes the source over and sets the flag, and
 * the next forward step sees it and starts the walking sound again. Trigger callbacks act on the
 * zone entered, not on the animal.
 */
#include "world/Human_Controller1.h"

#include <string>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "scene/Animation.h"
#include "scene/MeshRenderer.h"

namespace hh {

namespace {
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

// Powers of two, so one int can remember several reports: a missing body and a missing audio
// source together leave 2 | 4 = 6 in reported_.
enum Missing { kNoAnimation = 1, kNoBody = 2, kNoAudio = 4 };

// Both keys have to agree: a matching level number counts only while the mode's own key is 1.
bool levelIs(Engine& e, ModeIndex mode, int level) {
  const ModeKeys& m = kModes[mode];
  return e.prefs().getInt(m.modeKey) == 1 && e.prefs().getInt(m.levelKey) == level;
}
}  // namespace

void Human_Controller1::start() {
  Person = gameObject().getComponent<Animation>();
  rb = gameObject().getComponent<Rigidbody>();
  _audiosource = gameObject().getComponent<AudioSource>();
}

// Callers may report on every step. The bit is set before logging, so each kind of component gives
// one line for the life of this controller.
void Human_Controller1::report(int bit, const char* what) {
  if (reported_ & bit) return;
  reported_ |= bit;
  Log::debug(std::string("Human_Controller1: no ") + what + " on " + gameObject().name());
}

// Hidden controls end the step before anything is touched, which leaves the current clip and sound
// as they are.
void Human_Controller1::fixedUpdate() {
  if (!controlsShown(controls)) return;
  const Input& in = engine().input();
  const float dt = engine().time().deltaTime;
  if (in.axis("Vertical") < 0) {
    move(moveSpeed, dt);
    crossFade("Walk");
    walkSound();
  }
  if (in.axis("Vertical") > 0) {
    move(moveSpeed, dt);
    if (AudioSource* a = _audiosource.get()) {
      a->setEnabled(true);
      a->clip = walk;
      // play is called once after an action and not on every step, so a held stick lets the loop
      // run on. The flag is used up only when there is an audio source to play.
      if (checksound) {
        checksound = false;
        a->play();
      }
      a->pitch = 0.5f;
      a->loop = true;
    } else {
      report(kNoAudio, "audio source");
    }
    crossFade("Walk");
  }
  // The comparison is strict and leaves a wide dead zone, so a mostly forward stick does not also
  // turn the animal: -0.7 walks straight on, -0.9 turns.
  if (in.axis("Horizontal") < -0.8f || in.pressed(Control::Left)) {
    turn(-turnSpeed * dt);
    crossFade("Walk");
  }
  if (in.axis("Horizontal") > 0.8f || in.pressed(Control::Right)) {
    turn(turnSpeed * dt);
    crossFade("Walk");
  }
}

void Human_Controller1::move(float speed, float dt) {
  if (Rigidbody* body = rb.get()) {
    body->movePosition(body->position() + body->rotation() * Vec3::forward() * (speed * dt));
  } else {
    report(kNoBody, "rigid body");
  }
}

void Human_Controller1::turn(float degrees) {
  if (Rigidbody* body = rb.get()) {
    body->moveRotation(body->rotation() * Quat::axisAngle(Vec3::up(), degrees));
  } else {
    report(kNoBody, "rigid body");
  }
}

void Human_Controller1::walkSound() {
  if (AudioSource* a = _audiosource.get()) {
    a->setEnabled(true);
    a->clip = walk;
    a->pitch = 0.5f;
    a->loop = true;
  } else {
    report(kNoAudio, "audio source");
  }
}

void Human_Controller1::update() {
  // Only a tilted animal is turned back: an upright one keeps its exact rotation.
  Quat now = transform().rotation();
  // The y of the rotated up vector is the cosine of the tilt, so this bound lets through about
  // 0.08 degrees. A tilt of 10 degrees gives 0.985 and is levelled, with only the yaw kept.
  if ((now * Vec3::up()).y >= 1 - 1e-6f) return;
  transform().setRotation(Quat::euler({0, now.eulerAngles().y, 0}));
}

void Human_Controller1::crossFade(const char* clip) {
  if (Animation* a = Person.get()) {
    a->crossFade(clip);
  } else {
    report(kNoAnimation, "clip animation");
  }
}

void Human_Controller1::_downstate() {
  crossFade("Up");
  AudioSource* a = _audiosource.get();
  // Stopped before the source is set up again, so the walking loop does not sound under the
  // one-shot.
  if (a) a->stop();
  Log::debug("work");
  if (a) {
    a->setEnabled(true);
    a->clip = _up;
    a->pitch = 1;
    a->playOneShot(_up);
    a->loop = false;
  } else {
    report(kNoAudio, "audio source");
  }
  // Set even without an audio source, and it stays set until a forward step finds one.
  checksound = true;
  startRoutine(wait());
}

void Human_Controller1::Kick() {
  crossFade("Kick");
  checksound = true;
  if (AudioSource* a = _audiosource.get()) {
    a->setEnabled(true);
    a->clip = kick;
    a->pitch = 1;
    a->playOneShot(kick);
    a->loop = false;
  } else {
    report(kNoAudio, "audio source");
  }
  startRoutine(wait1());
}

// Does not end a routine that is already waiting; that one still runs its own return to rest
// later.
void Human_Controller1::up() {
  crossFade("Idle");
  if (AudioSource* a = _audiosource.get()) a->setEnabled(false);
}

// Nothing ties the wait to the action that began it. With _downstate at 0 s and Kick at 2 s, this
// routine goes to "Idle" at 2.7 s, 0.7 s into the kick, and wait1 does so again at 3 s.
Routine Human_Controller1::wait() {
  co_await WaitSeconds{2.7};
  crossFade("Idle");
  if (AudioSource* a = _audiosource.get()) a->setEnabled(false);
}

Routine Human_Controller1::wait1() {
  co_await WaitSeconds{1};
  if (AudioSource* a = _audiosource.get()) a->setEnabled(false);
  crossFade("Idle");
}

void Human_Controller1::onTriggerEnter(Collider& other) {
  GameObject& zone = other.gameObject();
  if (!zone.compareTag("animalsounds")) return;
  if (AudioSource* a = zone.getComponent<AudioSource>()) {
    a->setEnabled(true);
  } else {
    Log::debug("Human_Controller1: sound zone " + zone.name() + " has no audio source");
  }
}

// The tag is tested first, so preferences are read only for parking zones. The marker is coloured
// only on level 1 of the horse or camel mode.
void Human_Controller1::onTriggerStay(Collider& other) {
  GameObject& zone = other.gameObject();
  if (!zone.compareTag("parking")) return;
  Engine& e = engine();
  bool horseFirst = levelIs(e, kHorse, 1);
  bool camelFirst = levelIs(e, kCamel, 1);
  if (!horseFirst && !camelFirst) return;
  GameObject* marker = zone.child(2);
  // The zone may lack the child or the child its renderer; both end in the same message, which
  // does not go through report and so repeats with each call.
  MeshRenderer* r = marker ? marker->getComponent<MeshRenderer>() : nullptr;
  if (!r) {
    Log::debug("Human_Controller1: parking zone " + zone.name() + " has no marker (child 2)");
    return;
  }
  r->setColor(kYellow);
}

void Human_Controller1::bind(TypeBuilder<Human_Controller1>& t) {
  t.field("controls", &Human_Controller1::controls);
  t.field("moveSpeed", &Human_Controller1::moveSpeed);
  t.field("turnSpeed", &Human_Controller1::turnSpeed);
  t.field("Person", &Human_Controller1::Person);
  t.field("rb", &Human_Controller1::rb);
  t.field("_audiosource", &Human_Controller1::_audiosource);
  t.field("checksound", &Human_Controller1::checksound);
  t.field("walk", &Human_Controller1::walk);
  t.field("_up", &Human_Controller1::_up);
  t.field("kick", &Human_Controller1::kick);
  t.op("_downstate", &Human_Controller1::_downstate);
  t.op("Kick", &Human_Controller1::Kick);
  t.op("up", &Human_Controller1::up);
}

}  // namespace hh
