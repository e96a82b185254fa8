/*
 * Stores local placement and computes world placement lazily. A setter writes the local value and
 * invalidates the cached world values down the subtree; the next read rebuilds them from the
 * parent chain. World setters convert into the parent's space and go through the local setters, so
 * versions and move logs see those writes too.
 */
#include "core/Transform.h"

#include <algorithm>

#include "core/Check.h"
#include "core/GameObject.h"

namespace hh {

namespace {
const Transform* parentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
// A zero divisor gives 0 instead of infinity, so an axis flattened by a scale of 0 maps back to 0.
Vec3 divide(Vec3 a, Vec3 b) {
  auto safe = [](float n, float d) { return d != 0 ? n / d : 0.0f; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
  invalidateWorld();
}
void Transform::setLocalRotation(Quat r) {
  localRotation_ = r.normalized();
  ++version_;
  invalidateWorld();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
  invalidateWorld();
}

// The swap empties the log and hands it the caller's old buffer for reuse. Reading world() marks
// the values known again; without it invalidateWorld would return early and the next move would go
// unnoted.
void MoveLog::take(std::vector<Transform*>& out) {
  out.clear();
  out.swap(noted_);
  for (Transform* t : out) {
    t->noted_ = false;
    t->world();
  }
}

// Leaves no dangling pointer for a later take.
Transform::~Transform() {
  if (noted_) std::erase(log_->noted_, this);
}

void Transform::watch(MoveLog& log) {
  HH_CHECK(!log_ || log_ == &log, "a transform is watched by one move log at a time");
  log_ = &log;
  ++watchers_;
  world();  // its next change is noted
}

// Only the last of the counted watchers detaches the log and drops a move not taken yet; a log
// that isn't the current one is ignored.
void Transform::unwatch(MoveLog& log) {
  if (log_ != &log || watchers_ == 0) return;
  if (--watchers_ > 0) return;
  if (noted_) std::erase(log_->noted_, this);
  noted_ = false;
  log_ = nullptr;
}

void Transform::invalidateWorld() {
  if (!worldKnown_) return;  // changed since last read: its version has grown already
  worldKnown_ = false;
  ++worldVersion_;
  if (log_ && !noted_) {
    noted_ = true;
    log_->noted_.push_back(this);
  }
  // Children go last, so a parent is noted before its descendants.
  for (GameObject* child : owner_->children())
    child->transform().invalidateWorld();
}

const Transform::World& Transform::world() const {
  if (worldKnown_) return world_;
  if (const Transform* p = parentOf(*this)) {
    const World& up = p->world();
    // Scale, then rotate, then offset: under an unrotated parent at (10, 0, 0) with scale 2, local
    // (1, 0, 0) lands at (12, 0, 0).
    world_.position = up.rotation * localPosition_.scaled(up.scale) + up.position;
    world_.rotation = up.rotation * localRotation_;
    world_.scale = up.scale.scaled(localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldKnown_ = true;
  return world_;
}

Vec3 Transform::position() const {
  return world().position;
}

Quat Transform::rotation() const {
  return world().rotation;
}

Vec3 Transform::lossyScale() const {
  return world().scale;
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
  // A local delta is only rotated, not scaled, so its length stays in world units.
  setPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 degrees) {
  setLocalRotation(localRotation_ * Quat::euler(degrees));
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 dir = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (dir.length() > 1e-6f) setRotation(Quat::lookRotation(dir, up));
}

Vec3 Transform::transformPoint(Vec3 local) const {
  const World& w = world();
  return w.rotation * local.scaled(w.scale) + w.position;
}

Vec3 Transform::inverseTransformPoint(Vec3 point) const {
  const World& w = world();
  // Undoes transformPoint in reverse order: (12 - 10) / 2 = 1 for the parent described in world().
  return divide(w.rotation.inverse() * (point - w.position), w.scale);
}

}  // namespace hh
