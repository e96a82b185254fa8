#pragma once
// Triangle lists of the primitive shapes a MeshRenderer names, in object space:
//   box       1 x 1 x 1, centred
//   sphere    diameter 1, centred
//   cylinder  diameter 1, height 2 along Y, centred, with caps
//   capsule   diameter 1, height 2 along Y (a unit-high tube between two half spheres)
//   plane     10 x 10 on XZ at y = 0, facing +Y
// An unknown shape name gives the box. Triangles wind counter-clockwise seen from outside
// (right-handed; the renderer does not cull, so a mirrored view draws them all the same).

#include <string_view>
#include <vector>

#include "core/Math.h"

namespace hh {

class PrimitiveMesh {
 public:
  struct Vertex {
    Vec3 position;
    Vec3 normal;
  };

  static PrimitiveMesh build(std::string_view shape);
  const std::vector<Vertex>& vertices() const { return vertices_; }
  // Smallest box around the vertices, for tests and culling.
  Vec3 min() const;
  Vec3 max() const;

 private:
  void triangle(Vertex a, Vertex b, Vertex c);
  void quad(Vertex a, Vertex b, Vertex c, Vertex d);
  void box();
  void plane();
  // A surface of revolution about Y: `profile(t)` for t in 0..1 gives (radius, y) and the
  // profile normal (radial, y), from bottom to top.
  template <class Profile>
  void lathe(int rings, Profile profile);
  void cylinder();
  void sphere();
  void capsule();

  std::vector<Vertex> vertices_;
};

}  // namespace hh
