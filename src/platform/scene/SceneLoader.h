#pragma once
// Reads scene and prefab files into SceneAssets and builds live objects from them.
//
// A scene file:
//   { "objects": [ OBJECT, ... ] }
// A prefab file is one OBJECT. An OBJECT:
//   { "name": "Truck", "tag": "Player", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "MeshRenderer", "shape": "box", "color": [1, 0, 0] }, ... ],
//     "children": [ OBJECT, ... ] }
// or a prefab instance, whose own keys override the prefab's root, with components and
// children added after the prefab's:
//   { "prefab": "Truck", "name": "Truck1", "position": [...],
//     "overrides": [ { "path": "Cab", "active": false,
//                      "components": { "MeshRenderer": { "color": [0, 0, 1] } } } ] }
// A reference field holds an object path ("Canvas/Panel/#2"; `#N` is the child with index N),
// or null. Paths written in a scene start at its roots; paths written in a prefab start at
// the prefab's root ("" is the root itself).

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scene/JsonText.h"
#include "scene/SceneAsset.h"

namespace hh {

class Engine;
class GameObject;

class SceneLoader {
 public:
  // `dataDir` holds scenes/NAME.json and prefabs/NAME.json.
  explicit SceneLoader(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  const std::string& dataDir() const { return dataDir_; }
  // Parses (once, then cached) the named scene or prefab. Throws DataError. Thread-safe.
  std::shared_ptr<const SceneAsset> scene(const std::string& name);
  std::shared_ptr<const SceneAsset> prefab(const std::string& name);
  // Parses text directly (tests and tools). Throws DataError.
  std::shared_ptr<const SceneAsset> parseScene(const std::string& text, const std::string& file);

  // Builds the asset's objects under `holder` (an inactive object) without running any
  // life-cycle step. Throws DataError when a field value does not fit (names the file & line).
  static std::vector<GameObject*> build(const SceneAsset& asset, Engine& engine,
                                        GameObject& holder);

 private:
  std::shared_ptr<const SceneAsset> load(const std::string& kind, const std::string& name);
  std::shared_ptr<const SceneAsset> parse(JsonDocument& doc, bool isPrefab,
                                          const std::string& name);
  friend class AssetParser;

  std::string dataDir_;
  std::recursive_mutex mutex_;
  std::map<std::string, std::shared_ptr<const SceneAsset>> cache_;
  std::vector<std::string> loading_;  // prefab chain being parsed, to refuse cycles
};

}  // namespace hh
