// The shipped game data: every scene of the build list and every prefab, used or not, reads
// without an error; scenes and prefabs without parameters also build on their own (a prefab
// with parameters builds where the scenes place it, with the values they give).

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Engine.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

TEST(GameData, EverySceneAndPrefabBuilds) {
  Engine engine(makeMemoryPreferences());
  engine.scenes().setDataDir(HH_GAME_DATA_DIR);
  EXPECT_NO_THROW(engine.scenes().validateAll());
  int prefabs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(HH_GAME_DATA_DIR "/prefabs")) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::shared_ptr<const SceneAsset> prefab;
    EXPECT_NO_THROW(prefab = engine.scenes().loader().prefab(name));
    ++prefabs;
    if (!prefab || !prefab->params.empty()) continue;
    GameObject* made = nullptr;
    EXPECT_NO_THROW(made = &engine.scenes().instantiatePrefab(name));
    if (made) {
      EXPECT_EQ(made->name(), name) << "a prefab's root is named after its file";
    }
  }
  EXPECT_GT(prefabs, 10);
}

}  // namespace
}  // namespace hh
