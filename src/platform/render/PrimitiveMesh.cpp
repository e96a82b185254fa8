/*
 * Builds each shape as a plain list of triangles, three vertices apiece with no sharing. build()
 * picks one shape method; those go through quad() and triangle(), and the round ones through
 * lathe(), which turns a profile about the Y axis. Corner order matters throughout, since it
 * decides which side of a triangle is its outside.
 */
#include "render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace hh {
namespace {
constexpr int kSegments = 16;
constexpr float kPi = 3.14159265358979f;

// One point of a lathe() outline: its distance from the axis and its height, then the normal's
// outward and upward parts.
struct ProfilePoint {
  float radius, y, normalRadial, normalY;
};
}  // namespace

PrimitiveMesh PrimitiveMesh::build(std::string_view shape) {
  PrimitiveMesh m;
  if (shape == "sphere") {
    m.sphere();
  } else if (shape == "cylinder") {
    m.cylinder();
  } else if (shape == "capsule") {
    m.capsule();
  } else if (shape == "plane") {
    m.plane();
  } else {
    m.box();
  }
  return m;
}

Vec3 PrimitiveMesh::min() const {
  // Starts beyond any expected vertex, so the first one replaces it; a mesh without vertices
  // returns this value unchanged.
  Vec3 lo{1e9f, 1e9f, 1e9f};
  for (const Vertex& v : vertices_) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
  }
  return lo;
}

Vec3 PrimitiveMesh::max() const {
  Vec3 hi{-1e9f, -1e9f, -1e9f};
  for (const Vertex& v : vertices_) {
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  return hi;
}

void PrimitiveMesh::triangle(Vertex a, Vertex b, Vertex c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

void PrimitiveMesh::quad(Vertex a, Vertex b, Vertex c, Vertex d) {
  // Cut along the diagonal a-c, so the corners must be given in order around the edge.
  triangle(a, b, c);
  triangle(a, c, d);
}

void PrimitiveMesh::box() {
  // One face per axis direction: normal n, and two tangents u, v with u x v = n.
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.f, -1.f}) {
      Vec3 n = axes[axis] * sign;
      Vec3 u = axes[(axis + 1) % 3] * sign;
      // As n and u are perpendicular unit vectors, u x v comes out as n for either sign, which
      // keeps all six faces wound outward.
      Vec3 v = cross(n, u);
      Vec3 c = n * 0.5f;
      u = u * 0.5f;
      v = v * 0.5f;
      quad({c - u - v, n}, {c + u - v, n}, {c + u + v, n}, {c - u + v, n});
    }
  }
}

void PrimitiveMesh::plane() {
  Vec3 n = Vec3::up();
  // The first two edges run along +Z and then +X, whose cross product points to +Y like the
  // normal.
  quad({{-5, 0, -5}, n}, {{-5, 0, 5}, n}, {{5, 0, 5}, n}, {{5, 0, -5}, n});
}

template <class Profile>
void PrimitiveMesh::lathe(int rings, Profile profile) {
  for (int r = 0; r < rings; ++r) {
    // Neighbouring rings evaluate the profile at the same t, so their edges meet without a gap.
    ProfilePoint p0 = profile(static_cast<float>(r) / rings);
    ProfilePoint p1 = profile(static_cast<float>(r + 1) / rings);
    for (int s = 0; s < kSegments; ++s) {
      float a0 = 2 * kPi * s / kSegments, a1 = 2 * kPi * (s + 1) / kSegments;
      auto at = [](const ProfilePoint& p, float a) {
        // The minus on z makes growing angles turn counter-clockwise seen from above. Together
        // with a profile running from bottom to top, this winds the quads outward; a profile
        // running downward would turn them inside out.
        Vec3 dir{std::cos(a), 0, -std::sin(a)};
        return Vertex{{dir.x * p.radius, p.y, dir.z * p.radius},
                      Vec3{dir.x * p.normalRadial, p.normalY, dir.z * p.normalRadial}.normalized()};
      };
      quad(at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0));
    }
  }
}

void PrimitiveMesh::cylinder() {
  // The side is straight, so one ring is enough: 16 quads from y = -1 to y = 1.
  lathe(1, [](float t) { return ProfilePoint{0.5f, -1 + 2 * t, 1, 0}; });
  for (float sign : {1.f, -1.f}) {
    Vec3 n{0, sign, 0};
    // The caps have their own vertices with vertical normals, so the rim stays a sharp edge in the
    // lighting.
    Vertex centre{{0, sign, 0}, n};
    for (int s = 0; s < kSegments; ++s) {
      float a0 = 2 * kPi * s / kSegments, a1 = 2 * kPi * (s + 1) / kSegments;
      Vertex v0{{0.5f * std::cos(a0), sign, -0.5f * std::sin(a0)}, n};
      Vertex v1{{0.5f * std::cos(a1), sign, -0.5f * std::sin(a1)}, n};
      if (sign > 0) {
        triangle(centre, v0, v1);
      } else {
        // Seen from below the angles run the other way, so the bottom cap swaps its two rim
        // corners.
        triangle(centre, v1, v0);
      }
    }
  }
}

void PrimitiveMesh::sphere() {
  lathe(10, [](float t) {
    // t = 0 is the bottom pole (ny = -1), t = 0.5 the equator (radial 1, so radius 0.5) and t = 1
    // the top pole. On a sphere the normal is the position's own direction.
    float radial = std::sin(kPi * t), ny = -std::cos(kPi * t);
    return ProfilePoint{0.5f * radial, 0.5f * ny, radial, ny};
  });
}

void PrimitiveMesh::capsule() {
  // Bottom half sphere (t 0..1/3), tube (1/3..2/3), top half sphere (2/3..1).
  auto cap = [](float u, float centreY) {
    // u in -1..1 runs from the bottom pole to the top pole of a sphere of radius 0.5.
    float polar = kPi * (1 - (u + 1) / 2);
    float radial = std::sin(polar), ny = std::cos(polar);
    return ProfilePoint{0.5f * radial, centreY + 0.5f * ny, radial, ny};
  };
  // Each part is its own lathe() call with t from 0 to 1. Here u goes from -1 to 0, so y climbs
  // from -1 to -0.5, where the radius reaches 0.5 and the tube takes over.
  lathe(6, [&](float t) { return cap(-1 + t, -0.5f); });
  lathe(1, [](float t) { return ProfilePoint{0.5f, -0.5f + t, 1, 0}; });
  // Here u goes from 0 to 1, taking y from the tube's end at 0.5 up to the pole at 1.
  lathe(6, [&](float t) { return cap(t, 0.5f); });
}

}  // namespace hh
