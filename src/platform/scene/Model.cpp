/*
 * Reads .glb files into flat lists of parts and keeps the results for sharing. Model::read walks
 * the scene's nodes depth first, turns them and their triangles from right-handed to left-handed
 * axes, and then measures the rest pose in one pass that relies on parents standing before
 * children. ModelLibrary::get turns a name into a path and reads the file when it is not yet kept;
 * the form with swaps begins from that model and keeps a repainted copy under the name and
 * colours. One mutex guards the folder and both maps. Problems with a file or name are thrown as
 * ModelError.
 */
#include "scene/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace hh {
namespace {

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw ModelError(file + ": " + what);
}

// The accessor's elements as float triples (VEC3 of FLOAT), checked against its buffer.
std::vector<Vec3> readVec3(const tinygltf::Model& gltf, int index, const std::string& file,
                           const char* what) {
  if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) {
    fail(file, std::string("a primitive has no ") + what);
  }
  const tinygltf::Accessor& a = gltf.accessors[static_cast<std::size_t>(index)];
  if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
      a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
    fail(file, std::string(what) + " is not a VEC3 of FLOAT in a buffer view");
  }
  const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) {
    fail(file, std::string(what) + "'s buffer view names no buffer");
  }
  const auto& data = gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
  // A stride of 0 means tightly packed: three floats of 4 bytes each.
  std::size_t stride = view.byteStride ? view.byteStride : 12;
  std::size_t start = view.byteOffset + a.byteOffset;
  // The last element needs just its own 12 bytes, not a full stride: 3 elements at stride 24 end
  // at 2 * 24 + 12 = 60. An empty accessor is left out because count - 1 would wrap.
  if (a.count > 0 && (start + stride * (a.count - 1) + 12 > data.size() ||
                      start + stride * (a.count - 1) + 12 > view.byteOffset + view.byteLength)) {
    fail(file, std::string(what) + " reaches past the end of its buffer");
  }
  std::vector<Vec3> out(a.count);
  for (std::size_t i = 0; i < a.count; ++i) {
    float f[3];
    std::memcpy(f, data.data() + start + stride * i, sizeof f);
    if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || !std::isfinite(f[2])) {
      fail(file, std::string(what) + " holds a value that is not a finite number");
    }
    out[i] = {f[0], f[1], f[2]};
  }
  return out;
}

std::vector<std::uint32_t> readIndices(const tinygltf::Model& gltf, int index, std::size_t count,
                                       const std::string& file) {
  std::vector<std::uint32_t> out;
  // Without an index accessor the vertices are used in order, three to a triangle.
  if (index < 0) {
    for (std::uint32_t i = 0; i < count; ++i)
      out.push_back(i);
    return out;
  }
  if (index >= static_cast<int>(gltf.accessors.size())) fail(file, "an index accessor is missing");
  const tinygltf::Accessor& a = gltf.accessors[static_cast<std::size_t>(index)];
  std::size_t size = 0;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) size = 2;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) size = 4;
  if (a.type != TINYGLTF_TYPE_SCALAR || size == 0 || a.bufferView < 0 ||
      a.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
    fail(file, "indices are not unsigned short or int scalars in a buffer view");
  }
  const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) {
    fail(file, "the indices' buffer view names no buffer");
  }
  const auto& data = gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
  std::size_t start = view.byteOffset + a.byteOffset;
  if (start + size * a.count > data.size()) fail(file, "indices reach past their buffer");
  for (std::size_t i = 0; i < a.count; ++i) {
    std::uint32_t v = 0;
    if (size == 2) {
      std::uint16_t s = 0;
      std::memcpy(&s, data.data() + start + 2 * i, 2);
      v = s;
    } else {
      std::memcpy(&v, data.data() + start + 4 * i, 4);
    }
    // Model::read indexes positions and normals with these values unchecked, so the range is
    // settled here.
    if (v >= count) fail(file, "an index points past the vertices");
    out.push_back(v);
  }
  return out;
}

Color materialColour(const tinygltf::Model& gltf, int material) {
  if (material < 0 || material >= static_cast<int>(gltf.materials.size())) return {};
  const auto& f =
      gltf.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
  if (f.size() != 4) return {};
  return {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
          static_cast<float>(f[3])};
}

}  // namespace

Model Model::read(const std::string& file) {
  if (!std::filesystem::is_regular_file(file)) fail(file, "no such model file");
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  std::string err, warn;
  bool ok = loader.LoadBinaryFromFile(&gltf, &err, &warn, file);
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
      err.pop_back();
    fail(file, "not a glTF 2.0 binary model (" + (err.empty() ? "unreadable" : err) + ")");
  }
  if (gltf.scenes.empty()) fail(file, "the model has no scene");
  int sceneIndex = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
  if (sceneIndex >= static_cast<int>(gltf.scenes.size()))
    fail(file, "the default scene is missing");

  Model model;
  std::vector<bool> seen(gltf.nodes.size(), false);
  std::function<void(int, int)> add = [&](int nodeIndex, int parent) {
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(gltf.nodes.size())) {
      fail(file, "a node index points past the nodes");
    }
    // Refuses a second visit, which also stops a cycle among the nodes from recursing without end.
    if (seen[static_cast<std::size_t>(nodeIndex)]) fail(file, "a node is placed twice");
    seen[static_cast<std::size_t>(nodeIndex)] = true;
    const tinygltf::Node& node = gltf.nodes[static_cast<std::size_t>(nodeIndex)];
    // ModelPart stores translation, rotation and scale apart and has no place for a matrix.
    if (!node.matrix.empty()) fail(file, "node '" + node.name + "' uses a matrix, not TRS");
    ModelPart part;
    part.name = node.name;
    part.parent = parent;
    // glTF is right-handed, the game left-handed with the same up and forward axes: x mirrors
    // (positions, normals, translations, rotations) and faces turn the other way round.
    if (node.translation.size() == 3) {
      part.translation = {-static_cast<float>(node.translation[0]),
                          static_cast<float>(node.translation[1]),
                          static_cast<float>(node.translation[2])};
    }
    if (node.rotation.size() == 4) {
      // Mirroring x keeps x and w and negates y and z: a quarter turn about y, (0, 0.707, 0,
      // 0.707), becomes (0, -0.707, 0, 0.707).
      part.rotation =
          Quat(static_cast<float>(node.rotation[0]), -static_cast<float>(node.rotation[1]),
               -static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
              .normalized();
    }
    if (node.scale.size() == 3) {
      part.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                    static_cast<float>(node.scale[2])};
    }
    if (node.mesh >= static_cast<int>(gltf.meshes.size())) fail(file, "a node's mesh is missing");
    // A node without a mesh still becomes a part, so its transform reaches its children.
    if (node.mesh >= 0) {
      for (const tinygltf::Primitive& p :
           gltf.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) fail(file, "a primitive is not made of triangles");
        auto position = p.attributes.find("POSITION");
        auto normal = p.attributes.find("NORMAL");
        std::vector<Vec3> positions = readVec3(
            gltf, position == p.attributes.end() ? -1 : position->second, file, "POSITION");
        std::vector<Vec3> normals =
            readVec3(gltf, normal == p.attributes.end() ? -1 : normal->second, file, "NORMAL");
        if (normals.size() != positions.size()) fail(file, "NORMAL and POSITION differ in count");
        Color colour = materialColour(gltf, p.material);
        std::vector<std::uint32_t> indices = readIndices(gltf, p.indices, positions.size(), file);
        if (indices.size() % 3 != 0)
          fail(file, "a primitive's vertices do not make whole triangles");
        for (std::size_t t = 0; t < indices.size(); t += 3) {
          // Corners 0 1 2 are stored as 0 2 1. Mirroring x alone would leave the cross product of
          // the edges pointing against the mirrored normal.
          for (std::size_t corner : {t, t + 2, t + 1}) {
            Vec3 at = positions[indices[corner]], n = normals[indices[corner]];
            part.vertices.push_back({{-at.x, at.y, at.z}, {-n.x, n.y, n.z}, colour});
          }
        }
      }
    }
    // The part is stored before its children are visited, which gives it a lower index than
    // theirs; the pass below depends on that.
    int self = static_cast<int>(model.parts_.size());
    model.parts_.push_back(std::move(part));
    for (int child : node.children)
      add(child, self);
  };
  for (int root : gltf.scenes[static_cast<std::size_t>(sceneIndex)].nodes)
    add(root, -1);
  if (model.parts_.empty()) fail(file, "the model's scene holds no nodes");

  // Rest-pose extent: each part's vertices through its parents' transforms.
  std::vector<std::pair<Vec3, Quat>> placed;  // position and rotation of each part
  std::vector<Vec3> scaleOf;
  for (const ModelPart& part : model.parts_) {
    Vec3 p = part.translation;
    Quat r = part.rotation;
    Vec3 s = part.scale;
    if (part.parent >= 0) {
      auto [pp, pr] = placed[static_cast<std::size_t>(part.parent)];
      Vec3 ps = scaleOf[static_cast<std::size_t>(part.parent)];
      // The parent's accumulated scale and rotation apply to the child's offset: a parent at (1,
      // 0, 0) with scale 2 and no rotation puts a child at (0, 3, 0) at (1, 6, 0).
      p = pp + pr * Vec3{p.x * ps.x, p.y * ps.y, p.z * ps.z};
      r = pr * r;
      s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    placed.emplace_back(p, r);
    scaleOf.push_back(s);
    for (const ModelVertex& v : part.vertices) {
      Vec3 w = p + r * Vec3{v.position.x * s.x, v.position.y * s.y, v.position.z * s.z};
      model.radius_ = std::max(model.radius_, w.length());
      // Starts from 0, so it stays 0 when no vertex lies below the origin; a lowest y of -0.4
      // gives 0.4.
      model.below_ = std::max(model.below_, -w.y);
    }
  }
  return model;
}

int Model::find(const std::string& name) const {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

ModelLibrary& ModelLibrary::global() {
  static ModelLibrary library;
  return library;
}

void ModelLibrary::setFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

std::shared_ptr<const Model> ModelLibrary::get(const std::string& name) {
  std::unique_lock lock(mutex_);
  // The name becomes part of a path, so separators and a leading dot are refused: ../x does not
  // leave the folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.front() == '.') {
    throw ModelError("'" + name +
                     "' is not a model name (a file name in the models folder, "
                     "without .glb)");
  }
  std::string path = (folder_.empty() ? std::string("models") : folder_) + "/" + name + ".glb";
  auto found = byPath_.find(path);
  if (found != byPath_.end()) return found->second;
  // Other callers need not wait for the file. Two threads may then read the same one, and emplace
  // keeps the first result, so both return the same model. A failed read throws and keeps nothing,
  // so a later call tries again.
  lock.unlock();
  auto model = std::make_shared<const Model>(Model::read(path));
  lock.lock();
  return byPath_.emplace(path, std::move(model)).first->second;
}

Model Model::repainted(const Swaps& swaps) const {
  Model out = *this;
  for (ModelPart& part : out.parts_) {
    for (ModelVertex& v : part.vertices) {
      for (const auto& [from, to] : swaps) {
        float norm = from.r * from.r + from.g * from.g + from.b * from.b;
        if (norm <= 0) continue;
        // The multiple of from closest to the vertex colour: from (0.8, 0.4, 0) and colour (0.6,
        // 0.3, 0) give 0.6 / 0.8 = 0.75, so to (0.2, 0.4, 0.8) yields (0.15, 0.3, 0.6).
        float shade = (v.colour.r * from.r + v.colour.g * from.g + v.colour.b * from.b) / norm;
        if (shade < 0.6f || shade > 1.05f) continue;
        // Another hue can give the same multiple, so the channels are compared too.
        if (std::abs(v.colour.r - shade * from.r) > 0.03f ||
            std::abs(v.colour.g - shade * from.g) > 0.03f ||
            std::abs(v.colour.b - shade * from.b) > 0.03f) {
          continue;
        }
        // A shade above 1 could push a channel past 1. Alpha stays the vertex's own.
        v.colour = {std::min(1.f, shade * to.r), std::min(1.f, shade * to.g),
                    std::min(1.f, shade * to.b), v.colour.a};
        // Stops at the first match; otherwise a pair of swaps exchanging two colours would turn a
        // vertex back.
        break;
      }
    }
  }
  return out;
}

std::shared_ptr<const Model> ModelLibrary::get(const std::string& name, const Model::Swaps& swaps) {
  // Must come before the lock below: this get takes the same mutex, which is not recursive.
  std::shared_ptr<const Model> plain = get(name);
  if (swaps.empty()) return plain;
  std::string key = name;
  // Alpha is left out because repainted ignores it. The order of the pairs counts, as it can
  // change the result.
  for (const auto& [from, to] : swaps) {
    for (float c : {from.r, from.g, from.b, to.r, to.g, to.b})
      key += " " + std::to_string(c);
  }
  std::unique_lock lock(mutex_);
  auto found = repainted_.find(key);
  if (found != repainted_.end()) return found->second;
  // Done under the lock, so a second caller waits and then finds the copy.
  auto model = std::make_shared<const Model>(plain->repainted(swaps));
  return repainted_.emplace(key, std::move(model)).first->second;
}

}  // namespace hh
