/*
 * Places a camera behind and above its target, eases it there each late update, and draws it in
 * when a wall is in the way. Shaking is a separate offset: shake() only sets its strength and
 * remaining time, and lateUpdate removes the old offset, follows, then adds a new one, so the
 * tremble never feeds into the smoothing.
 */
#include "kits/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "kits/TruckController.h"
#include "physics/PhysicsWorld.h"

namespace hh {

Vec3 FollowCamera::desiredPosition() const {
  GameObject* t = target.get();
  if (!t) return attached() ? transform().position() : Vec3{};
  Vec3 facing = t->transform().forward();
  if (swingWhenReversing) {
    auto* truck = t->getComponent<TruckController>();
    if (truck && truck->speed() < -1) facing = -facing;
  }
  Vec3 flat = Vec3{facing.x, 0, facing.z}.normalized();
  if (flat == Vec3{}) flat = Vec3::forward();  // looking straight up or down
  return t->transform().position() - flat * distance + Vec3::up() * height;
}

void FollowCamera::follow(float blend) {
  GameObject* t = target.get();
  if (!t) return;
  Vec3 here = transform().position();
  transform().setPosition(inFrontOfWalls(*t, lerp(here, desiredPosition(), blend)));
  Vec3 look = t->transform().position() - transform().position();
  if (look.length() > 1e-4f) transform().lookAt(t->transform().position());
}

Vec3 FollowCamera::inFrontOfWalls(const GameObject& followed, Vec3 wanted) const {
  PhysicsWorld* world = keepInFront ? PhysicsWorld::of(engine()) : nullptr;
  if (!world) return wanted;
  constexpr float kClearance = 0.4f;  // metres kept between the camera and the wall
  Vec3 from = followed.transform().position() + Vec3::up();
  Vec3 way = wanted - from;
  float length = way.length();
  if (length < 1e-3f) return wanted;
  // The ray runs 0.4 m past the wanted position, so a wall just behind the camera counts as well.
  std::optional<float> hit = world->raycast(from, wanted + way * (kClearance / length), &followed);
  if (!hit) return wanted;
  // The hit is a fraction of the lengthened ray. With a length of 8 and a hit at 0.5, the wall is
  // 4.2 m away and the camera stops at 3.8 m. The lower bound keeps it from passing behind the
  // starting point.
  float reach = std::max(0.0f, *hit * (length + kClearance) - kClearance);
  return from + way * (reach / length);
}

void FollowCamera::shake(float strength) {
  float left = shakeLeft_ / std::max(shakeSeconds, 1e-3f);
  // A new shake must beat what is left of the current one: strength 1 with half its time left
  // counts as 0.5, so 0.4 is ignored and 0.6 takes over.
  if (strength <= strength_ * left) return;
  strength_ = std::clamp(strength, 0.0f, 2.0f);
  shakeLeft_ = std::max(shakeSeconds, 0.0f);
}

// A few unrelated sines: a tremble with no pattern the eye picks up, dying away linearly.
void FollowCamera::tremble() {
  offset_ = {};
  if (shakeLeft_ <= 0 || shakeSeconds <= 0) return;
  shakeLeft_ = std::max(0.0f, shakeLeft_ - engine().time().deltaTime);
  float amount = strength_ * shakeLeft_ / shakeSeconds;
  auto t = static_cast<float>(engine().time().time);
  // The first sum can reach 1.5, so dividing by that keeps each axis within `amount`.
  offset_ = Vec3{std::sin(t * 71) + 0.5f * std::sin(t * 113), std::sin(t * 89 + 1),
                 std::sin(t * 61 + 2) * 0.5f} *
            (amount / 1.5f);
}

void FollowCamera::onEnable() {
  followed_ = target.id();
  shakeLeft_ = 0;
  offset_ = {};
  follow(1);
}

void FollowCamera::lateUpdate() {
  float blend = 1;
  if (target.id() == followed_ && smoothing > 0) {
    // The exponential makes the easing independent of frame rate: two frames of 0.05 s close the
    // same share of the gap to a still target as one of 0.1 s. A changed target keeps the blend of
    // 1 and is jumped to.
    blend = 1 - std::exp(-smoothing * engine().time().deltaTime);
  }
  followed_ = target.id();
  // The shake's offset is taken off before following and put back after; most frames there is
  // none, and the camera is left alone.
  if (offset_ != Vec3{}) transform().setPosition(transform().position() - offset_);
  follow(blend);
  tremble();
  if (offset_ != Vec3{}) transform().setPosition(transform().position() + offset_);
}

void FollowCamera::bind(TypeBuilder<FollowCamera>& t) {
  t.field("target", &FollowCamera::target);
  t.field("distance", &FollowCamera::distance);
  t.field("height", &FollowCamera::height);
  t.field("smoothing", &FollowCamera::smoothing);
  t.field("keepInFront", &FollowCamera::keepInFront);
  t.field("swingWhenReversing", &FollowCamera::swingWhenReversing);
  t.field("shakeSeconds", &FollowCamera::shakeSeconds);
}

}  // namespace hh
