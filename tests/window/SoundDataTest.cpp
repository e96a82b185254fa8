// Every sound the game's data names is one of the synthesised clips (by name or keyword), never
// the neutral fallback; the two tunes loop without a seam and differ.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "render/ClipLibrary.h"
#include "rewards/soundmanager.h"
#include "scene/SceneManager.h"
#include "world/Human_Controller1.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

TEST(SoundData, EveryClipTheGameNamesIsARealSound) {
  std::string pattern = (fs::temp_directory_path() / "hh_sounds_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::set<std::string> named;
  {
    Options options;
    options.gameData = HH_GAME_DATA_DIR;
    options.dataDir = pattern;
    GameApp app(options, pattern);
    SceneManager& scenes = app.engine().scenes();
    for (int i = 0; i < static_cast<int>(scenes.buildList().size()); ++i) {
      scenes.loadNow(i);
      app.engine().forEachObject([&](GameObject& o) {
        for (const AudioSource* s : o.getComponents<AudioSource>())
          named.insert(s->clip);
        for (const Human_Controller1* c : o.getComponents<Human_Controller1>())
          named.insert({c->walk, c->_up, c->kick});
        for (const soundmanager* m : o.getComponents<soundmanager>())
          named.insert(m->_btnsound);
      });
    }
  }
  fs::remove_all(pattern);
  named.erase("");
  EXPECT_GT(named.size(), 10u) << "the scenes were read";
  ClipLibrary clips;
  for (const std::string& name : named)
    EXPECT_NE(clips.resolve(name), nullptr) << "'" << name << "' falls back to the blip";
}

TEST(SoundData, TheMenuAndLevelTunesLoopWithoutASeamAndDiffer) {
  ClipLibrary clips;
  for (const char* name : {"menu_theme", "farm_ambience"}) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = *clips.resolve(name);
    ASSERT_GT(s.size(), static_cast<std::size_t>(4 * ClipLibrary::kSampleRate)) << "a tune";
    // Across the join the wave moves no more than it does between neighbours inside the loop.
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    EXPECT_GT(largestStep, 0.001f) << "not silence";
  }
  EXPECT_NE(*clips.resolve("menu_theme"), *clips.resolve("farm_ambience"));
}

}  // namespace
}  // namespace hh
