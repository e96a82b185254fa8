/*
 * Implements the rotation side of the vector and quaternion types: building from an axis, Euler
 * angles or a view direction, combining, applying to vectors, reading angles back and blending.
 * The formulas assume unit quaternions, and small thresholds keep near-zero lengths and angles out
 * of divisions.
 */
#include "core/Math.h"

#include <algorithm>

namespace hh {

Vec3 Vec3::normalized() const {
  float len = length();
  return len > 1e-12f ? *this / len : Vec3{};
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  // Quaternions hold half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  // Applied to a vector: Z first, then X, then Y.
  return axisAngle(Vec3::up(), d.y) * axisAngle(Vec3::right(), d.x) *
         axisAngle(Vec3::forward(), d.z);
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  // Equals q * v * inverse(q) for a unit q, worked out with two cross products. A 90 degree yaw
  // turns (0, 0, 1) into (1, 0, 0).
  Vec3 q{x, y, z};
  Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return identity();
  return {x / len, y / len, z / len, w / len};
}

static float wrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  // fmod keeps the sign of its input, so -90 arrives here as -90 and becomes 270.
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0;  // keep 360 from showing up after rounding
  return a;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): rotation matrix R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the value just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::abs(sinX) < 0.99999f) {
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {  // gimbal lock: fold the roll into the yaw
    // With the pitch at 90 degrees up or down, yaw and roll turn about the same axis, so only
    // their combination can be recovered.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.length() < 1e-6f) return identity();
  Vec3 r = cross(up, f).normalized();
  // Looking straight up or down along the default up leaves the cross product zero, so a fixed
  // right axis stands in.
  if (r.length() < 1e-6f) r = Vec3::right();
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix; convert to a quaternion.
  float m00 = r.x, m11 = u.y, m22 = f.z;
  // Each branch solves first for a component that is large enough to divide by. Facing (0, 0, -1)
  // gives a trace of -1 and takes the m11 branch with s = 4, ending in (0, 1, 0, 0).
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero, so a normalized straight blend replaces
  // the division.
  if (d > 0.9995f) {
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  float theta = std::acos(d);
  float sa = std::sin((1 - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

}  // namespace hh
