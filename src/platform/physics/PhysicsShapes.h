#pragma once
// Helpers shared by the colliders and the physics world: conversions to Bullet's types and the
// geometry of the primitive shapes a MeshRenderer draws.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

class btCollisionShape;

namespace hh::shapes {

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform pose(Vec3 p, Quat q) {
  return btTransform(toBt(q), toBt(p));
}

// `v` when it is a usable size (finite, above a millimetre); otherwise a millimetre, with a
// message naming `what` appended to `problem`.
float positive(float v, const char* what, std::string& problem);
Vec3 positive(Vec3 v, const char* what, std::string& problem);
float maxAxis(Vec3 v);

// Triangles of a primitive ("box", "sphere", "capsule", "cylinder", "plane") at unit scale,
// centred on the origin, three vertices a triangle. An unknown name gives an empty list. Made
// once for the process.
const std::vector<Vec3>& primitiveTriangles(const std::string& primitive);
// The same primitive's corners, each once, in the order the triangles first reach them.
const std::vector<Vec3>& primitiveCorners(const std::string& primitive);

}  // namespace hh::shapes
