#pragma once
// Builds a low-poly model from simple solids (boxes that may taper, prisms, cones and faceted
// balls) in named parts, and writes it as a glTF 2.0 binary file (.glb). Every face is flat
// (its own normal), the look the game's models share.
//
// Coordinates are the game's: x right, y up, z forward (the way the model faces), left-handed.
// glTF is right-handed with the same up and forward axes, so the file stores x mirrored (and
// faces wound the other way); the game's reader mirrors it back.

#include <map>
#include <string>
#include <vector>

#include "core/Math.h"

namespace hh::models {

class ModelBuilder {
 public:
  // A part hanging from `parent` (-1: the root), its pivot at `pivot` in the parent's space.
  int part(const std::string& name, int parent, Vec3 pivot, Vec3 rotationDegrees = {});

  // Moves a part's pivot to `pivot` (in its parent's space) without moving what it draws or
  // its children: the point it turns about. For parts not turned at rest.
  void repivot(int part, Vec3 pivot);

  // A box of `size` centred at `centre` (in the part's space), turned by `rotationDegrees`;
  // its top face (+y) is scaled by `topScale` in x and z (a taper toward the top).
  void box(int part, Vec3 centre, Vec3 size, Color colour, Vec3 rotationDegrees = {},
           float topScale = 1);
  // A prism along y with `sides` faces, radius `bottom` at the base and `top` at the top (0: a
  // cone), `height` tall, centred at `centre`.
  void prism(int part, Vec3 centre, float bottom, float top, float height, int sides, Color colour,
             Vec3 rotationDegrees = {});
  // A faceted ball with radii `radii`.
  void ball(int part, Vec3 centre, Vec3 radii, Color colour, int segments = 8, int rings = 5,
            Vec3 rotationDegrees = {});

  // The model as .glb bytes; `write` saves them (false when the file cannot be written).
  std::vector<unsigned char> glb() const;
  bool write(const std::string& file) const;

 private:
  struct Triangle {
    Vec3 a, b, c;
  };
  struct Part {
    std::string name;
    int parent;
    Vec3 pivot;
    Quat rotation;
    std::map<std::vector<float>, std::vector<Triangle>> byColour;  // {r, g, b, a} -> triangles
  };
  void triangle(int part, Color colour, Vec3 a, Vec3 b, Vec3 c);
  void quad(int part, Color colour, Vec3 a, Vec3 b, Vec3 c, Vec3 d);
  std::vector<Part> parts_;
};

}  // namespace hh::models
