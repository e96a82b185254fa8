#include "physics/SegmentCast.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <utility>

namespace hh {

namespace {

// The segment from..to against a box of half extents `half` at `pose`: the entry point's
// fraction and the face's normal, when it enters before `hit.fraction`. A segment that starts
// inside the box does not hit it, as in Bullet's own ray test.
bool rayBox(const btVector3& from, const btVector3& to, const btTransform& pose,
            const btVector3& half, SegmentHit& hit) {
  btTransform toLocal = pose.inverse();
  btVector3 a = toLocal(from);
  btVector3 d = toLocal(to) - a;
  btScalar enter = 0, leave = hit.fraction;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - a[i]) / d[i];
    btScalar far = (half[i] - a[i]) / d[i];
    btScalar face = -1;  // moving up the axis, it enters through the lower face
    if (near > far) {
      std::swap(near, far);
      face = 1;
    }
    if (near > enter) {
      enter = near;
      axis = i;
      sign = face;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter >= hit.fraction) return false;
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  hit.fraction = enter;
  hit.normal = pose.getBasis() * n;
  return true;
}

// Every object the broadphase finds along the segment that the caller accepts, nearest kept.
class Caster : public btBroadphaseRayCallback {
 public:
  Caster(const btVector3& from, const btVector3& to,
         const std::function<bool(const btCollisionObject&)>& accepts)
      : from_(from), to_(to), accepts_(accepts) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (accepts_(*o)) {
      cast(*o, o->getCollisionShape(), o->getWorldTransform());
    }
    return true;
  }

  const SegmentHit& hit() const { return hit_; }

 private:
  void cast(const btCollisionObject& o, const btCollisionShape* shape, const btTransform& pose) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const auto* box = static_cast<const btBoxShape*>(shape);
      if (rayBox(from_, to_, pose, box->getHalfExtentsWithMargin(), hit_)) hit_.object = &o;
    } else if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        cast(o, compound->getChildShape(i), pose * compound->getChildTransform(i));
      }
    } else {
      btTransform start(btQuaternion::getIdentity(), from_), end(btQuaternion::getIdentity(), to_);
      btCollisionWorld::ClosestRayResultCallback closest(from_, to_);
      closest.m_closestHitFraction = hit_.fraction;
      btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&o), shape, pose,
                                      closest);
      if (closest.hasHit() && closest.m_closestHitFraction < hit_.fraction) {
        hit_ = {closest.m_closestHitFraction, closest.m_hitNormalWorld, &o};
      }
    }
  }

  btVector3 from_, to_;
  const std::function<bool(const btCollisionObject&)>& accepts_;
  SegmentHit hit_;
};

}  // namespace

SegmentHit castSegment(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       const std::function<bool(const btCollisionObject&)>& accepts) {
  Caster caster(from, to, accepts);
  // A short segment (a wheel's, the ground under feet) finds what it may meet by its bounds,
  // a cheaper walk of the broadphase than the ray's own that finds all the ray would: what the
  // bounds add, the exact cast then misses.
  constexpr btScalar kShort = 4;  // metres
  btVector3 low = from, high = from;
  low.setMin(to);
  high.setMax(to);
  if ((high - low).length2() < kShort * kShort) {
    world.getBroadphase()->aabbTest(low, high, caster);
  } else {
    world.getBroadphase()->rayTest(from, to, caster);
  }
  return caster.hit();
}

}  // namespace hh
