#include "kits/FollowCamera.h"

#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

Vec3 FollowCamera::desiredPosition() const {
  GameObject* t = target.get();
  if (!t) return attached() ? transform().position() : Vec3{};
  Vec3 facing = t->transform().forward();
  Vec3 flat = Vec3{facing.x, 0, facing.z}.normalized();
  if (flat == Vec3{}) flat = Vec3::forward();  // looking straight up or down
  return t->transform().position() - flat * distance + Vec3::up() * height;
}

void FollowCamera::follow(float blend) {
  GameObject* t = target.get();
  if (!t) return;
  Vec3 here = transform().position();
  transform().setPosition(lerp(here, desiredPosition(), blend));
  Vec3 look = t->transform().position() - transform().position();
  if (look.length() > 1e-4f) transform().lookAt(t->transform().position());
}

void FollowCamera::onEnable() {
  followed_ = target.id();
  follow(1);
}

void FollowCamera::lateUpdate() {
  float blend = 1;
  if (target.id() == followed_ && smoothing > 0) {
    blend = 1 - std::exp(-smoothing * engine().time().deltaTime);
  }
  followed_ = target.id();
  follow(blend);
}

void FollowCamera::bind(TypeBuilder<FollowCamera>& t) {
  t.field("target", &FollowCamera::target);
  t.field("distance", &FollowCamera::distance);
  t.field("height", &FollowCamera::height);
  t.field("smoothing", &FollowCamera::smoothing);
}

}  // namespace hh
