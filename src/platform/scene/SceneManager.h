#pragma once
// Scenes and the build list. Immediate loads replace the current scene at the end of the frame;
// background loads read and prepare the scene on another thread and report progress from 0 to
// 0.9, holding there until activation is allowed.
//
// Background preparation takes a fixed stretch of unscaled time (loadSeconds), whatever the
// thread's real speed: the engine waits for the thread at the end of that stretch, so headless
// runs stay deterministic.

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"

namespace hh {

class Engine;
class SceneLoader;
struct SceneAsset;

class AsyncLoad {
 public:
  // 0..0.9 while preparing or held; 1 once the scene has replaced the old one.
  float progress() const;
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  const Engine* engine_ = nullptr;
  std::string scene_;
  int index_ = -1;
  double started_ = 0;
  double seconds_ = 0;
  bool done_ = false;
  std::shared_future<std::shared_ptr<const SceneAsset>> prepared_;
};

class SceneManager final : public SceneHost {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager() override;

  // Reads DIR/build.json ({"scenes": ["Name", ...]}) and DIR/theme.json (the screens' look,
  // scene/ThemeFile.h), and uses DIR for scenes and prefabs. Throws DataError.
  void setDataDir(const std::string& dir);
  void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return build_; }
  // Build index of a scene, or -1.
  int indexOf(std::string_view name) const;
  SceneLoader& loader() { return *loader_; }
  // Parses every scene of the build list and builds it once, so malformed data is found
  // before the game starts. Throws DataError.
  void validateAll();

  // Replaces the scene at the end of the frame. Unknown names or indices write an error line
  // and change nothing.
  void loadScene(std::string_view name);
  void loadScene(int index);
  // Starts a background load; nullptr (and an error line) when the scene is not in the build.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
  // Replaces the scene now, outside the frame (boot, the driver's `load`). Throws DataError.
  void loadNow(int index);

  const std::string& activeSceneName() const { return active_; }
  int activeSceneIndex() const { return activeIndex_; }

  // Simulated preparation time of a background load, unscaled seconds.
  double loadSeconds = 0.5;

  // Builds the objects of a scene file's text into the current scene, alive at once, and
  // returns its roots (tests and tools; prefabs come from the data folder). Throws DataError.
  std::vector<GameObject*> addFromText(const std::string& text, const std::string& file);

  // Makes a live copy of a prefab (active, behaviours created). Throws DataError.
  GameObject& instantiatePrefab(const std::string& name, GameObject* parent = nullptr);

  // A background or immediate load failed on bad data; the app reports it and stops.
  const std::optional<std::string>& fatalError() const { return fatal_; }

  // Called by the engine at the end of each frame.
  void endOfFrame() override;

 private:
  void replaceScene(const SceneAsset& asset, int index);
  // The asset's objects built under a fresh inactive holder; nothing left over on failure.
  GameObject& buildInHolder(const SceneAsset& asset);
  bool inBuild(int index) const { return index >= 0 && index < static_cast<int>(build_.size()); }

  Engine& engine_;
  std::unique_ptr<SceneLoader> loader_;
  std::vector<std::string> build_;
  std::string active_;
  int activeIndex_ = -1;
  std::optional<int> pendingImmediate_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  std::optional<std::string> fatal_;
};

}  // namespace hh
