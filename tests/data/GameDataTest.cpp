// The shipped game data: every scene of the build list and every prefab, used or not, reads
// without an error; scenes and prefabs without parameters also build on their own (a prefab
// with parameters builds where the scenes place it, with the values they give). The levels
// place their goals from the goal prefabs instead of writing one out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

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

// A goal written out in a level file is a copy of DeliveryGoal's (or LoadingPoint's) block:
// what differs belongs in the placement's params and overrides.
TEST(GameData, LevelsPlaceTheirGoalsFromThePrefabs) {
  const std::regex goal(R"re("type"\s*:\s*"detectanimal")re");
  int files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(HH_GAME_DATA_DIR "/levels")) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::string code = line.substr(0, line.find("//"));
      EXPECT_FALSE(std::regex_search(code, goal))
          << entry.path().string() << ":" << number << " writes a goal out: " << line;
    }
  }
  EXPECT_GT(files, 31);
}

}  // namespace
}  // namespace hh
