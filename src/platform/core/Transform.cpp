#include "core/Transform.h"

#include "core/GameObject.h"

namespace hh {

namespace {
const Transform* parentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
Vec3 divide(Vec3 a, Vec3 b) {
  auto safe = [](float n, float d) { return d != 0 ? n / d : 0.0f; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
}
void Transform::setLocalRotation(Quat r) {
  localRotation_ = r.normalized();
  ++version_;
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
}

Vec3 Transform::position() const {
  const Transform* p = parentOf(*this);
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* p = parentOf(*this);
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parentOf(*this);
  return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parentOf(*this);
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
  const Transform* p = parentOf(*this);
  setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::translate(Vec3 delta, bool local) {
  setPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 degrees) {
  setLocalRotation(localRotation_ * Quat::euler(degrees));
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 dir = worldTarget - position();
  if (dir.length() > 1e-6f) setRotation(Quat::lookRotation(dir, up));
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return rotation() * local.scaled(lossyScale()) + position();
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return divide(rotation().inverse() * (world - position()), lossyScale());
}

}  // namespace hh
