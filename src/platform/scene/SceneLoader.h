#pragma once
// Reads scene and prefab files into SceneAssets and builds live objects from them.
//
// A scene file lists its root objects; a prefab file is one OBJECT:
//   { "objects": [ ENTRY, ... ] }
// ENTRY, wherever objects are listed ("objects", "children"), is an OBJECT, an INSTANCE or an
// INCLUDE. An OBJECT:
//   { "name": "Truck", "tag": "Player", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "MeshRenderer", "shape": "box", "color": [1, 0, 0] }, ... ],
//     "children": [ ENTRY, ... ] }
// An INSTANCE places a copy of prefabs/NAME.json. Its own keys override the prefab's root; its
// components and children come after the prefab's; "params" gives the prefab's parameters;
// each override reaches an object inside the copy by its path, to change it or add children:
//   { "prefab": "Coin", "name": "Coin1", "position": [0, 1, 12],
//     "params": { "counter": "Canvas/HUD/CoinCount" },
//     "overrides": [ { "path": "Model", "active": false,
//                      "components": { "MeshRenderer": { "color": [0, 0, 1] } },
//                      "children": [ ENTRY, ... ] } ] }
// ("Type#1" in an override's components names the second component of that type.) An
// override's "components" may also be a list, as an object's: those components are added after
// the object's own (a goal's arrival object given the zone it opens, say).
// An INCLUDE splices in the objects of another file of the data folder, itself a list of
// entries like a scene file, read as if written in place (same paths, same parameters):
//   { "include": "levels/horse.json" }
//
// Parameters. A prefab declares its parameters with their defaults on its root,
//   { "params": { "number": 1, "panel": null }, "name": "LevelButton", ... },
// and uses them in names, tags and component fields as "$number" (the value itself, of any
// kind) or, inside a text, as "${number}" (see SceneParams.h). The params and overrides a
// prefab gives its own instances may use its parameters too, so values pass down through
// nested prefabs. An instance naming a parameter its prefab does not declare, or a "$name" that
// the file does not declare, is an error; scenes have no parameters. (A prefab whose root is an
// instance of another prefab is a variant of it: its root's "params" go to that prefab.)
//
// Paths. A reference field holds an object path ("Canvas/Panel/#2"; `#N` is the child with
// index N), or null. A path resolves where it was written:
//   - in a scene, and in the files it includes: from the scene's roots;
//   - in a prefab: from the prefab's root ("" is the root itself), so paths inside an instance
//     stay inside it wherever it is placed;
//   - in an instance's own keys, its params and its overrides: where the instance is placed, so
//     a level wires the prefabs it places to its HUD. A string that starts with a parameter
//     ("$hud", "${hud}/Timer") resolves where that parameter's value was written.
// Paths from the placing file reach into an instance by its objects' names
// ("Modes/HorseMode/Coins/Coin1").
//
// Errors are DataErrors reading "file:line: what is wrong", naming the file where the mistake
// is written (an included file, a prefab) behind the line that included or placed it. A file
// that includes or places itself, directly or not, and a missing file are errors.
//
// Limits. Data past them is refused with the line where it goes past, long before it could
// exhaust the stack, the memory or the player's patience: files read inside each other
// (includes and prefabs) kMaxFileNesting deep, kMaxObjects objects in one scene or prefab
// (every placed and included one counted, and every include), objects nested kMaxTreeDepth deep,
// and values made from parameters (see SceneParams.h).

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
  static constexpr std::size_t kMaxFileNesting = 32;
  static constexpr std::size_t kMaxObjects = 100'000;
  static constexpr int kMaxTreeDepth = 256;

  // `dataDir` holds scenes/NAME.json, prefabs/NAME.json and the files they include.
  explicit SceneLoader(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  const std::string& dataDir() const { return dataDir_; }
  // Parses (once, then cached) the named scene, or prefab with its parameters at their
  // defaults. Throws DataError. Thread-safe.
  std::shared_ptr<const SceneAsset> scene(const std::string& name);
  std::shared_ptr<const SceneAsset> prefab(const std::string& name);
  // How many objects a file of entries (an included file: "levels/horse.json") puts in place,
  // its includes followed, without building them: a level list's length. Counted once, then
  // cached. Throws DataError when the file or one it includes is missing or malformed.
  std::size_t listLength(const std::string& file);
  // Parses text directly (tests and tools). Throws DataError.
  std::shared_ptr<const SceneAsset> parseScene(const std::string& text, const std::string& file);

  // Builds the asset's objects under `holder` (an inactive object) without running any
  // life-cycle step. Throws DataError when a field value does not fit (names the file & line).
  static std::vector<GameObject*> build(const SceneAsset& asset, Engine& engine,
                                        GameObject& holder);

 private:
  // A scene, or a prefab's template (parameters still open).
  std::shared_ptr<const SceneAsset> load(const std::string& kind, const std::string& name);
  std::shared_ptr<const SceneAsset> parse(JsonDocument& doc, bool isPrefab,
                                          const std::string& name);
  // Marks `file` (relative to the data folder) as being read while it lives.
  class Reading {
   public:
    explicit Reading(std::vector<std::string>& files) : files_(files) {}
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() { files_.pop_back(); }

   private:
    std::vector<std::string>& files_;
  };
  // Throws DataError when `file` is already being read, naming the chain of files.
  [[nodiscard]] Reading enter(const std::string& file);
  friend class AssetParser;

  std::string dataDir_;
  std::recursive_mutex mutex_;
  std::map<std::string, std::shared_ptr<const SceneAsset>> cache_;    // scenes, prefab templates
  std::map<std::string, std::shared_ptr<const SceneAsset>> prefabs_;  // ready to build
  std::map<std::string, std::size_t> listLengths_;
  std::vector<std::string> loading_;  // files being read, outermost first, to refuse cycles
};

}  // namespace hh
