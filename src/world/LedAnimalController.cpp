/*
 * Turns input into rigid body motion and keeps one clip animation and one audio source matched to
 * it. Continuous walking is driven from the physics step, and one-off actions from outside calls
 * that each start a routine to bring the animal back to rest. Both use the same audio source, so
 * each path sets clip, pitch and loop again before relying on them. Component handles are resolved
 * at each use, and every path goes on without the part that is missing.
 */
#include "world/LedAnimalController.h"

#include <string>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "scene/Animation.h"
#include "scene/MeshRenderer.h"

namespace hh {

namespace {
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

// Each value is a separate bit of reported_, so one component's report does not silence another's:
// after the animation (1) and the audio source (4) the mask is 5, and a missing body can still be
// logged.
enum Missing { kNoAnimation = 1, kNoBody = 2, kNoAudio = 4 };
}  // namespace

void LedAnimalController::start() {
  Person = gameObject().getComponent<Animation>();
  rb = gameObject().getComponent<Rigidbody>();
  _audiosource = gameObject().getComponent<AudioSource>();
}

// Safe to call on every step, since a bit already set returns before the message is built.
void LedAnimalController::report(int bit, const char* what) {
  if (reported_ & bit) return;
  reported_ |= bit;
  Log::debug(std::string("Human_Controller1: no ") + what + " on " + gameObject().name());
}

void LedAnimalController::fixedUpdate() {
  if (!controlsShown(controls)) return;
  const Input& in = engine().input();
  const float dt = engine().time().deltaTime;
  // Speed is passed as a positive number here as well as below, which is what makes both stick
  // directions walk forward. This branch readies the sound through walkSound, which never calls
  // play and leaves checksound alone.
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
      // Without this flag play would be called on each physics step. It is cleared first and set
      // again only by the two sounding actions.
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
  if (in.axis("Horizontal") < -0.8f || in.pressed(Control::Left)) {
    turn(-turnSpeed * dt);
    crossFade("Walk");
  }
  if (in.axis("Horizontal") > 0.8f || in.pressed(Control::Right)) {
    turn(turnSpeed * dt);
    crossFade("Walk");
  }
}

void LedAnimalController::move(float speed, float dt) {
  if (Rigidbody* body = rb.get()) {
    // The facing is taken from the body's current rotation. At the default speed of 3 and a step
    // of 0.02 s the animal advances 0.06 units.
    body->movePosition(body->position() + body->rotation() * Vec3::forward() * (speed * dt));
  } else {
    report(kNoBody, "rigid body");
  }
}

void LedAnimalController::turn(float degrees) {
  if (Rigidbody* body = rb.get()) {
    // The yaw is applied on the right of the rotation, which makes it relative to the body's own
    // axes. The default 90 degrees per second gives 1.8 degrees in a step of 0.02 s.
    body->moveRotation(body->rotation() * Quat::axisAngle(Vec3::up(), degrees));
  } else {
    report(kNoBody, "rigid body");
  }
}

void LedAnimalController::walkSound() {
  if (AudioSource* a = _audiosource.get()) {
    a->setEnabled(true);
    a->clip = walk;
    a->pitch = 0.5f;
    a->loop = true;
  } else {
    report(kNoAudio, "audio source");
  }
}

void LedAnimalController::update() {
  // Only a tilted animal is turned back: an upright one keeps its exact rotation.
  Quat now = transform().rotation();
  // Compares the cosine of the tilt with a value just under 1, so rounding noise below roughly
  // 0.08 degrees does not cause a rewrite every frame.
  if ((now * Vec3::up()).y >= 1 - 1e-6f) return;
  transform().setRotation(Quat::euler({0, now.eulerAngles().y, 0}));
}

void LedAnimalController::crossFade(const char* clip) {
  if (Animation* a = Person.get()) {
    a->crossFade(clip);
  } else {
    report(kNoAnimation, "clip animation");
  }
}

void LedAnimalController::_downstate() {
  crossFade("Up");
  AudioSource* a = _audiosource.get();
  // The loop has to end before the one-shot starts. The pointer is fetched once and used again
  // below, with the missing case reported there.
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
  checksound = true;
  startRoutine(wait());
}

void LedAnimalController::Kick() {
  crossFade("Kick");
  // Set outside the audio check, so the request to restart the walking sound survives a missing
  // source.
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

void LedAnimalController::up() {
  crossFade("Idle");
  if (AudioSource* a = _audiosource.get()) a->setEnabled(false);
}

// The routine looks at nothing but the time. If the animal is walking again when the 2.7 s are
// over, it is still put into "Idle" and its source disabled, until the next walking step enables
// both again.
Routine LedAnimalController::wait() {
  co_await WaitSeconds{2.7};
  crossFade("Idle");
  if (AudioSource* a = _audiosource.get()) a->setEnabled(false);
}

Routine LedAnimalController::wait1() {
  co_await WaitSeconds{1};
  // The handle is resolved after the wait, not before it, because the source may have gone in the
  // meantime.
  if (AudioSource* a = _audiosource.get()) a->setEnabled(false);
  crossFade("Idle");
}

void LedAnimalController::onTriggerEnter(Collider& other) {
  GameObject& zone = other.gameObject();
  if (!zone.compareTag("animalsounds")) return;
  if (AudioSource* a = zone.getComponent<AudioSource>()) {
    a->setEnabled(true);
  } else {
    Log::debug("Human_Controller1: sound zone " + zone.name() + " has no audio source");
  }
}

void LedAnimalController::onTriggerStay(Collider& other) {
  GameObject& zone = other.gameObject();
  // The cheap flag comes first, so an animal that marks nothing never compares tags.
  if (!marksParking || !zone.compareTag("parking")) return;
  GameObject* marker = zone.child(2);
  // A zone without the child and a child without a renderer are treated alike. The message does
  // not pass through report, so it comes with every call while the animal stays.
  MeshRenderer* r = marker ? marker->getComponent<MeshRenderer>() : nullptr;
  if (!r) {
    Log::debug("Human_Controller1: parking zone " + zone.name() + " has no marker (child 2)");
    return;
  }
  r->setColor(kYellow);
}

void LedAnimalController::bind(TypeBuilder<LedAnimalController>& t) {
  t.field("controls", &LedAnimalController::controls);
  t.field("moveSpeed", &LedAnimalController::moveSpeed);
  t.field("turnSpeed", &LedAnimalController::turnSpeed);
  t.field("Person", &LedAnimalController::Person);
  t.field("rb", &LedAnimalController::rb);
  t.field("_audiosource", &LedAnimalController::_audiosource);
  t.field("checksound", &LedAnimalController::checksound);
  t.field("walk", &LedAnimalController::walk);
  t.field("_up", &LedAnimalController::_up);
  t.field("kick", &LedAnimalController::kick);
  t.field("marksParking", &LedAnimalController::marksParking);
  t.op("_downstate", &LedAnimalController::_downstate);
  t.op("Kick", &LedAnimalController::Kick);
  t.op("up", &LedAnimalController::up);
}

}  // namespace hh
