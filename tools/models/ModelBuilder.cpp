/*
 * Collects flat coloured triangles for each part and turns them into the bytes of a binary glTF
 * file. The solids work out their corners in the part's own space and hand them to quad and
 * triangle, which file them under part and colour. glb then walks the parts once and gives each
 * colour in a part its own primitive. The index that part returns is also the node number in the
 * file, so the order of the parts must not change. Mirroring happens only in glb, so the shape
 * code works in the game's coordinates.
 */
#include "ModelBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace hh::models {
namespace {

constexpr float kPi = 3.14159265358979f;

// The four floats give an ordered map key that also goes straight into the JSON as
// baseColorFactor. Colours match only when every component is exactly equal, so a red of 0.30 and
// one of 0.31 become two materials.
std::vector<float> key(Color c) {
  return {c.r, c.g, c.b, c.a};
}

void append(std::vector<unsigned char>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

void appendU32(std::vector<unsigned char>& out, std::uint32_t v) {
  append(out, &v, 4);  // glb is little-endian, as every machine the game builds on
}

}  // namespace

// The returned index is what the shape calls and a child's parent argument expect. glb treats a
// negative parent as a root.
int ModelBuilder::part(const std::string& name, int parent, Vec3 pivot, Vec3 rotationDegrees) {
  parts_.push_back({name, parent, pivot, Quat::euler(rotationDegrees), {}});
  return static_cast<int>(parts_.size()) - 1;
}

// Ignores the part's own rotation and touches only what exists at the time of the call. Shapes and
// children added later are measured from the new pivot, so call it last.
void ModelBuilder::repivot(int part, Vec3 pivot) {
  Part& p = parts_[static_cast<std::size_t>(part)];
  Vec3 shift = pivot - p.pivot;
  p.pivot = pivot;
  for (auto& [colour, triangles] : p.byColour) {
    for (Triangle& t : triangles)
      t = {t.a - shift, t.b - shift, t.c - shift};
  }
  for (Part& child : parts_) {
    // Only direct children move, since deeper parts are placed relative to them. When the pivot
    // goes from z 0 to -0.72 the shift is -0.72, and a child at z 0.72 ends at 1.44, which is the
    // same place in the model.
    if (&child - parts_.data() != part && child.parent == part) child.pivot -= shift;
  }
}

void ModelBuilder::triangle(int part, Color colour, Vec3 a, Vec3 b, Vec3 c) {
  parts_[static_cast<std::size_t>(part)].byColour[key(colour)].push_back({a, b, c});
}

void ModelBuilder::quad(int part, Color colour, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  triangle(part, colour, a, b, c);
  triangle(part, colour, a, c, d);
}

void ModelBuilder::box(int part, Vec3 centre, Vec3 size, Color colour, Vec3 rotationDegrees,
                       float topScale) {
  Quat r = Quat::euler(rotationDegrees);
  Vec3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    // The taper is applied before the turn, so it follows the box's own top even when the box lies
    // on its side.
    float t = sy > 0 ? topScale : 1;
    return centre + r * Vec3{sx * h.x * t, sy * h.y, sz * h.z * t};
  };
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of i picks the x side, bit 1 y and bit 2 z: c[5] is binary 101, so +x, -y, +z. The
    // face lists below depend on this numbering.
    c[i] = corner(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
  }
  // Each face counter-clockwise seen from outside: (b - a) x (c - a) points out.
  quad(part, colour, c[0], c[4], c[6], c[2]);  // -x
  quad(part, colour, c[1], c[3], c[7], c[5]);  // +x
  quad(part, colour, c[0], c[1], c[5], c[4]);  // -y
  quad(part, colour, c[2], c[6], c[7], c[3]);  // +y
  quad(part, colour, c[0], c[2], c[3], c[1]);  // -z
  quad(part, colour, c[4], c[5], c[7], c[6]);  // +z
}

void ModelBuilder::prism(int part, Vec3 centre, float bottom, float top, float height, int sides,
                         Color colour, Vec3 rotationDegrees) {
  Quat r = Quat::euler(rotationDegrees);
  auto at = [&](float radius, float angle, float y) {
    return centre + r * Vec3{radius * std::cos(angle), y, radius * std::sin(angle)};
  };
  float h = height / 2;
  Vec3 up = centre + r * Vec3{0, h, 0}, down = centre + r * Vec3{0, -h, 0};
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    Vec3 b0 = at(bottom, a0, -h), b1 = at(bottom, a1, -h);
    Vec3 t0 = at(top, a0, h), t1 = at(top, a1, h);
    if (top > 0) {
      quad(part, colour, b0, t0, t1, b1);
      triangle(part, colour, up, t1, t0);
    } else {
      triangle(part, colour, b0, up, b1);
    }
    triangle(part, colour, down, b0, b1);
  }
}

void ModelBuilder::ball(int part, Vec3 centre, Vec3 radii, Color colour, int segments, int rings,
                        Vec3 rotationDegrees) {
  Quat r = Quat::euler(rotationDegrees);
  auto at = [&](int ring, int segment) {
    // Ring 0 is the pole at +y and the last ring the one at -y, so rings must be at least 2 for a
    // band to have area. The default 8 by 5 gives 8 + 3 * 16 + 8 = 64 triangles.
    float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    float azimuth = 2 * kPi * static_cast<float>(segment) / static_cast<float>(segments);
    Vec3 unit{std::sin(polar) * std::cos(azimuth), std::cos(polar),
              std::sin(polar) * std::sin(azimuth)};
    return centre + r * Vec3{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int s = 0; s < segments; ++s) {
      Vec3 a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s + 1), d = at(ring + 1, s);
      if (ring == 0) {
        triangle(part, colour, a, c, d);  // a and b are the pole
      } else if (ring == rings - 1) {
        triangle(part, colour, a, b, c);  // c and d are the pole
      } else {
        quad(part, colour, a, b, c, d);
      }
    }
  }
}

std::vector<unsigned char> ModelBuilder::glb() const {
  using json = nlohmann::ordered_json;
  std::vector<unsigned char> bin;
  json accessors = json::array(), views = json::array(), meshes = json::array(),
       nodes = json::array(), materials = json::array();
  // Shared by the whole model, so a colour used in several parts becomes one material.
  std::map<std::vector<float>, int> materialOf;
  std::vector<json> children(parts_.size(), json::array());
  json roots = json::array();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Part& part = parts_[i];
    json node = {{"name", part.name}};
    // Mirrored across x: translation x negated, rotation's y and z negated.
    if (!(part.pivot == Vec3{})) node["translation"] = {-part.pivot.x, part.pivot.y, part.pivot.z};
    Quat q = part.rotation;
    if (!(q == Quat::identity())) node["rotation"] = {q.x, -q.y, -q.z, q.w};
    json primitives = json::array();
    for (const auto& [colour, triangles] : part.byColour) {
      if (!materialOf.contains(colour)) {
        materialOf[colour] = static_cast<int>(materials.size());
        materials.push_back(
            {{"pbrMetallicRoughness",
              {{"baseColorFactor", colour}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.9}}}});
      }
      std::vector<float> positions, normals;
      Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (const Triangle& t : triangles) {
        Vec3 n = cross(t.b - t.a, t.c - t.a);
        float length = n.length();
        // A triangle with almost no area has no usable direction; it gets the up vector instead of
        // a division by nearly zero.
        n = length > 1e-9f ? n / length : Vec3::up();
        // Mirrored: x negated, and the corners in the other order keep the faces outward.
        for (Vec3 p : {t.a, t.c, t.b}) {
          positions.insert(positions.end(), {-p.x, p.y, p.z});
          normals.insert(normals.end(), {-n.x, n.y, n.z});
          lo = {std::min(lo.x, -p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, -p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
      }
      auto count = static_cast<int>(positions.size() / 3);
      for (int which = 0; which < 2; ++which) {
        const std::vector<float>& data = which == 0 ? positions : normals;
        // byteOffset is read before append, so the view starts where its own data is about to
        // land. A lone box has 36 corners, so its positions fill 432 bytes and its normals the
        // next 432.
        json view = {{"buffer", 0},
                     {"byteOffset", bin.size()},
                     {"byteLength", data.size() * sizeof(float)},
                     {"target", 34962}};
        append(bin, data.data(), data.size() * sizeof(float));
        views.push_back(view);
        json accessor = {{"bufferView", views.size() - 1},
                         {"componentType", 5126},
                         {"count", count},
                         {"type", "VEC3"}};
        if (which == 0) {
          accessor["min"] = {lo.x, lo.y, lo.z};
          accessor["max"] = {hi.x, hi.y, hi.z};
        }
        accessors.push_back(accessor);
      }
      primitives.push_back(
          {{"attributes", {{"POSITION", accessors.size() - 2}, {"NORMAL", accessors.size() - 1}}},
           {"material", materialOf[colour]}});
    }
    if (!primitives.empty()) {
      node["mesh"] = meshes.size();
      meshes.push_back({{"name", part.name}, {"primitives", primitives}});
    }
    nodes.push_back(node);
    if (part.parent < 0) {
      roots.push_back(i);
    } else {
      children[static_cast<std::size_t>(part.parent)].push_back(i);
    }
  }
  // Children are attached once all nodes exist, because the lists are complete only after the loop
  // above. Leaf nodes get no empty list.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (!children[i].empty()) nodes[i]["children"] = children[i];
  }
  json gltf = {{"asset", {{"version", "2.0"}, {"generator", "Herd & Haul model generator"}}},
               {"scene", 0},
               {"scenes", {{{"nodes", roots}}}},
               {"nodes", nodes},
               {"meshes", meshes},
               {"materials", materials},
               {"accessors", accessors},
               {"bufferViews", views},
               {"buffers", {{{"byteLength", bin.size()}}}}};
  std::string text = gltf.dump();
  // Both chunks must end on a 4-byte boundary. Trailing spaces do not change the JSON, and zeros
  // fill up the binary data.
  while (text.size() % 4)
    text.push_back(' ');
  while (bin.size() % 4)
    bin.push_back(0);
  std::vector<unsigned char> out;
  appendU32(out, 0x46546C67);  // "glTF"
  appendU32(out, 2);
  // 12 bytes of file header plus two chunks with 8-byte headers: 600 bytes of text and 864 of data
  // make 1492. The sizes must be taken after the padding.
  appendU32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  appendU32(out, static_cast<std::uint32_t>(text.size()));
  appendU32(out, 0x4E4F534A);  // "JSON"
  append(out, text.data(), text.size());
  appendU32(out, static_cast<std::uint32_t>(bin.size()));
  appendU32(out, 0x004E4942);  // "BIN\0"
  append(out, bin.data(), bin.size());
  return out;
}

bool ModelBuilder::write(const std::string& file) const {
  std::vector<unsigned char> bytes = glb();
  std::ofstream out(file, std::ios::binary);
  // If the open failed, the stream is already in a failed state, the write does nothing and the
  // result is false. A missing folder is not created.
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace hh::models
