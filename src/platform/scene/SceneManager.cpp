/*
 * Carries a scene change from request to swap. Requests only record something: an index in
 * pendingImmediate_, or an AsyncLoad in async_ whose thread parses the scene through the loader.
 * endOfFrame() acts on at most one of them, and the swap itself is replaceScene(), which loadNow()
 * also uses. Objects are built under a holder and then released from it, so bad data met while
 * building leaves no half-built objects. Indices are positions in build_, so the build list must
 * be set before loading.
 */
#include "scene/SceneManager.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/Model.h"
#include "scene/SceneLoader.h"
#include "scene/ThemeFile.h"

namespace hh {

SceneManager& Engine::scenes() {
  if (!scenes_) scenes_ = std::make_unique<SceneManager>(*this);
  return static_cast<SceneManager&>(*scenes_);
}

float AsyncLoad::progress() const {
  if (done_) return 1.0f;
  // With seconds_ at 0.5, a load started 0.25 s ago reports 0.45. A length of 0 counts as elapsed
  // at once, and the cap of 0.9 is the value endOfFrame() waits for.
  double elapsed = engine_->time().unscaledTime - started_;
  double fraction = seconds_ > 0 ? std::min(1.0, elapsed / seconds_) : 1.0;
  return static_cast<float>(0.9 * fraction);
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), loader_(std::make_unique<SceneLoader>("")) {}

// Defined here because the unique_ptr needs the complete SceneLoader to delete it, and the header
// only declares that class.
SceneManager::~SceneManager() = default;

void SceneManager::setDataDir(const std::string& dir) {
  loader_ = std::make_unique<SceneLoader>(dir);
  ModelLibrary::global().setFolder(dir + "/models");
  Theme::setCurrent(readThemeFile(dir));
  JsonDocument doc = readDataFile(dir, "build.json");
  if (!doc.root.is_object() || !doc.root.contains("scenes") || !doc.root["scenes"].is_array()) {
    doc.fail(doc.root, "the build list is { \"scenes\": [ \"Name\", ... ] }");
  }
  std::vector<std::string> names;
  const auto& scenes = doc.root["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (!scenes[i].is_string()) doc.fail(doc.root, "a scene name is a string");
    names.push_back(scenes[i].get<std::string>());
  }
  build_ = std::move(names);
}

int SceneManager::indexOf(std::string_view name) const {
  auto it = std::find(build_.begin(), build_.end(), name);
  return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

GameObject& SceneManager::buildInHolder(const SceneAsset& asset) {
  GameObject& holder = engine_.createHolder();
  // A field value that does not fit throws midway; the holder is destroyed with whatever was
  // already built under it.
  try {
    SceneLoader::build(asset, engine_, holder);
  } catch (...) {
    engine_.destroyImmediate(holder);
    throw;
  }
  return holder;
}

void SceneManager::validateAll() {
  for (const std::string& name : build_) {
    engine_.destroyImmediate(buildInHolder(*loader_->scene(name)));
  }
}

void SceneManager::loadScene(std::string_view name) {
  int index = indexOf(name);
  if (index < 0) {
    Log::error("LoadScene: scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  pendingImmediate_ = index;
}

void SceneManager::loadScene(int index) {
  if (!inBuild(index)) {
    Log::error("LoadScene: build index " + std::to_string(index) + " is not in the build list");
    return;
  }
  pendingImmediate_ = index;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  int index = indexOf(name);
  if (index < 0) {
    Log::error("LoadSceneAsync: scene '" + std::string(name) + "' is not in the build list");
    return nullptr;
  }
  return loadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
  if (!inBuild(index)) {
    Log::error("LoadSceneAsync: build index " + std::to_string(index) +
               " is not in the build list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncLoad>();
  op->engine_ = &engine_;
  op->scene_ = build_[static_cast<std::size_t>(index)];
  op->index_ = index;
  op->started_ = engine_.time().unscaledTime;
  op->seconds_ = loadSeconds;
  std::string name = op->scene_;
  SceneLoader* loader = loader_.get();
  // launch::async forces a real thread, where a deferred call would run only at get(). A DataError
  // thrown there stays in the future until endOfFrame() calls get().
  op->prepared_ =
      std::async(std::launch::async, [loader, name] { return loader->scene(name); }).share();
  async_.push_back(op);
  return op;
}

void SceneManager::loadNow(int index) {
  if (!inBuild(index)) {
    throw DataError("build index " + std::to_string(index) + " is not in the build list");
  }
  // Fetched before anything is dropped, so a scene that fails to parse leaves the current one and
  // the pending requests untouched.
  auto asset = loader_->scene(build_[static_cast<std::size_t>(index)]);
  pendingImmediate_.reset();
  async_.clear();
  replaceScene(*asset, index);
}

std::vector<GameObject*> SceneManager::addFromText(const std::string& text,
                                                   const std::string& file) {
  GameObject& holder = buildInHolder(*loader_->parseScene(text, file));
  std::vector<GameObject*> roots = holder.children();
  engine_.releaseFromHolder(holder, nullptr);
  return roots;
}

GameObject& SceneManager::instantiatePrefab(const std::string& name, GameObject* parent) {
  GameObject& holder = buildInHolder(*loader_->prefab(name));
  GameObject* root = holder.children().front();
  engine_.releaseFromHolder(holder, parent);
  return *root;
}

void SceneManager::endOfFrame() {
  if (pendingImmediate_) {
    // Cleared before the load, so a scene that fails is not tried again next frame.
    int index = *std::exchange(pendingImmediate_, std::nullopt);
    try {
      replaceScene(*loader_->scene(build_[static_cast<std::size_t>(index)]), index);
    } catch (const DataError& e) {
      fatal_ = e.what();
    }
    return;
  }
  // Iterates over a copy because replaceScene() empties async_; the copy also keeps `op` alive
  // until done_ is set.
  for (auto& op : std::vector<std::shared_ptr<AsyncLoad>>(async_)) {
    if (op->done_ || op->progress() < 0.9f || !op->allowSceneActivation) continue;
    try {
      auto asset = op->prepared_.get();  // the thread has had its time; wait if it is late
      std::erase(async_, op);
      replaceScene(*asset, op->index_);
      op->done_ = true;
    } catch (const DataError& e) {
      fatal_ = e.what();
    }
    return;  // one scene change per frame
  }
}

void SceneManager::replaceScene(const SceneAsset& asset, int index) {
  // The old scene is cleared before the build, so a build that throws has no scene to fall back
  // to. Name and index are set before the release, so objects coming alive already see the new
  // scene as active. A load dropped here never finishes: a caller still holding it sees isDone()
  // stay false.
  engine_.clearScene();
  async_.clear();  // background loads belong to the scene that started them
  active_ = asset.name;
  activeIndex_ = index;
  engine_.releaseFromHolder(buildInHolder(asset), nullptr);
}

}  // namespace hh
