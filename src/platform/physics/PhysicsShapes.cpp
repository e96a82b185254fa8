/*
 * Builds the triangle lists of five named primitives and turns unusable sizes into usable ones. A
 * lookup by name goes through one table, which the first lookup fills: each shape is put together
 * from quads, directly or by turning a profile about the y axis, and its distinct corners are then
 * gathered from its triangles. The table never changes afterwards, so the references handed out
 * stay valid. The size checks share no state with it and report through the caller's string.
 */
#include "physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hh::shapes {
namespace {
constexpr float kMinSize = 0.001f;
constexpr int kSegments = 12;

// The corners must follow the outline, since the split runs along the diagonal from a to c.
void quad(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

std::vector<Vec3> box() {
  std::vector<Vec3> t;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-h, h}) {
      auto at = [&](float u, float v) {
        Vec3 p;
        float* c[3] = {&p.x, &p.y, &p.z};
        *c[axis] = s;
        *c[(axis + 1) % 3] = u;
        *c[(axis + 2) % 3] = v;
        return p;
      };
      quad(t, at(-h, -h), at(h, -h), at(h, h), at(-h, h));
    }
  }
  return t;
}

// Revolves a profile of (radius, height) points about the y axis.
std::vector<Vec3> revolve(const std::vector<std::pair<float, float>>& profile) {
  // Where a profile point has radius 0, as at the cylinder's caps, one triangle of each quad there
  // has no area and stays in the list.
  std::vector<Vec3> t;
  const float step = 2 * 3.14159265f / kSegments;
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    auto [r0, y0] = profile[i];
    auto [r1, y1] = profile[i + 1];
    for (int s = 0; s < kSegments; ++s) {
      float a0 = step * s, a1 = step * (s + 1);
      quad(t, {r0 * std::cos(a0), y0, r0 * std::sin(a0)},
           {r0 * std::cos(a1), y0, r0 * std::sin(a1)}, {r1 * std::cos(a1), y1, r1 * std::sin(a1)},
           {r1 * std::cos(a0), y1, r1 * std::sin(a0)});
    }
  }
  return t;
}

std::vector<std::pair<float, float>> arc(float radius, float centreY, float from, float to) {
  std::vector<std::pair<float, float>> p;
  // Both ends are included: 12 segments give 6 steps and 7 points, so a sphere's fourth point lies
  // on its equator.
  for (int i = 0; i <= kSegments / 2; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / (kSegments / 2);
    p.emplace_back(radius * std::cos(a), centreY + radius * std::sin(a));
  }
  return p;
}
}  // namespace

float positive(float v, const char* what, std::string& problem) {
  // The sign is dropped first, so a mirrored scale of -2 passes as 2, while zero, NaN and infinity
  // fall through to the message.
  v = std::abs(v);
  if (std::isfinite(v) && v >= kMinSize) return v;
  problem += std::string(problem.empty() ? "" : "; ") + what + " must be a positive size";
  return kMinSize;
}

Vec3 positive(Vec3 v, const char* what, std::string& problem) {
  return {positive(v.x, what, problem), positive(v.y, what, problem), positive(v.z, what, problem)};
}

float maxAxis(Vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

namespace {
std::vector<Vec3> makeTriangles(const std::string& primitive) {
  const float pi = 3.14159265f;
  if (primitive == "box") return box();
  if (primitive == "sphere") return revolve(arc(0.5f, 0, -pi / 2, pi / 2));
  if (primitive == "cylinder") return revolve({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}});
  if (primitive == "capsule") {
    auto p = arc(0.5f, -0.5f, -pi / 2, 0);
    auto top = arc(0.5f, 0.5f, 0, pi / 2);
    // The lower arc ends at (0.5, -0.5) and the upper starts at (0.5, 0.5); the band between them
    // is the straight side.
    p.insert(p.end(), top.begin(), top.end());
    return revolve(p);
  }
  if (primitive == "plane") {
    std::vector<Vec3> t;
    quad(t, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
    return t;
  }
  return {};
}

struct Primitive {
  std::string name;
  std::vector<Vec3> triangles, corners;
};

// Every primitive's geometry, made on first use (thread-safe, as any function's static).
const Primitive* findPrimitive(const std::string& name) {
  static const std::vector<Primitive> all = [] {
    std::vector<Primitive> out;
    // A new primitive needs its name here as well as a branch in makeTriangles.
    for (const char* n : {"box", "sphere", "cylinder", "capsule", "plane"}) {
      Primitive p{n, makeTriangles(n), {}};
      for (Vec3 v : p.triangles) {
        // The box's 36 vertices come down to 8 corners.
        if (std::find(p.corners.begin(), p.corners.end(), v) == p.corners.end())
          p.corners.push_back(v);
      }
      out.push_back(std::move(p));
    }
    return out;
  }();
  for (const Primitive& p : all) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const std::vector<Vec3> kNoGeometry;
}  // namespace

const std::vector<Vec3>& primitiveTriangles(const std::string& primitive) {
  const Primitive* p = findPrimitive(primitive);
  return p ? p->triangles : kNoGeometry;
}

const std::vector<Vec3>& primitiveCorners(const std::string& primitive) {
  const Primitive* p = findPrimitive(primitive);
  return p ? p->corners : kNoGeometry;
}

}  // namespace hh::shapes
