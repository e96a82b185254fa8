#pragma once
// A model: named parts in a hierarchy, each with its rest pose (relative to its parent part) and
// its triangles in its own space, coloured per vertex by the material they were drawn with.
// Read from glTF 2.0 binary files (.glb): the scene's nodes become parts (parents before their
// children), each node's mesh primitives (triangles, with POSITION and NORMAL) its triangles,
// and a primitive's material's base colour factor its colour. Textures, skins and animations
// are not read: motion comes from the game posing parts by name.
//
// ModelLibrary keeps each file read once per process (any thread), by path.

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace hh {

// "FILE: what is wrong" for a model file that is missing or malformed.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ModelVertex {
  Vec3 position;
  Vec3 normal;
  Color colour;
};

struct ModelPart {
  std::string name;
  int parent = -1;  // index of the parent part, always lower than this one's; -1 at the root
  Vec3 translation;
  Quat rotation;
  Vec3 scale = Vec3::one();
  std::vector<ModelVertex> vertices;  // three per triangle, counter-clockwise from outside
};

class Model {
 public:
  // Throws ModelError.
  static Model read(const std::string& file);

  const std::vector<ModelPart>& parts() const { return parts_; }
  // Index of the part named `name`, or -1.
  int find(const std::string& name) const;
  // The radius of a sphere about the model's origin holding every part at rest, and how far
  // below the origin the lowest vertex sits (positive when below).
  float radius() const { return radius_; }
  float depthBelowOrigin() const { return below_; }

  // The model with its colours repainted: for each pair, every vertex whose colour is a shade
  // of `from` (from times 0.6 to 1.05, within 0.03) takes the same shade of `to`.
  using Swaps = std::vector<std::pair<Color, Color>>;
  Model repainted(const Swaps& swaps) const;

 private:
  std::vector<ModelPart> parts_;
  float radius_ = 0, below_ = 0;
};

class ModelLibrary {
 public:
  static ModelLibrary& global();
  // Where models are looked up by name: FOLDER/NAME.glb.
  void setFolder(std::string folder);
  // The model named `name` (read on first use). Throws ModelError.
  std::shared_ptr<const Model> get(const std::string& name);
  // The model named `name` repainted (Model::repainted), made once per name and colours and
  // kept as long as the library. Throws ModelError.
  std::shared_ptr<const Model> get(const std::string& name, const Model::Swaps& swaps);

 private:
  std::mutex mutex_;
  std::string folder_;
  std::map<std::string, std::shared_ptr<const Model>> byPath_;
  std::map<std::string, std::shared_ptr<const Model>> repainted_;
};

}  // namespace hh
