#pragma once
// The nearest solid along a segment, for the physics world's queries and the wheel rays: the
// objects the broadphase finds along it that the caller lets through, boxes hit exactly with a
// slab test, compounds child by child, any other shape through Bullet's general ray test
// (which takes boxes the long way, through a convex cast). A segment that starts inside a box
// does not hit it, as in Bullet's own ray test.

#include <LinearMath/btVector3.h>

#include <functional>

class btCollisionObject;
class btCollisionWorld;

namespace hh {

struct SegmentHit {
  btScalar fraction = 1;  // of the way from..to
  btVector3 normal{0, 1, 0};
  const btCollisionObject* object = nullptr;  // nullptr: nothing hit
};

SegmentHit castSegment(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       const std::function<bool(const btCollisionObject&)>& accepts);

}  // namespace hh
