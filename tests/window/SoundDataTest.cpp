// Every sound the game's data names is one of the synthesised clips (by name or keyword), never
// the neutral fallback; each led animal calls with its own voice; the mix keeps every call and
// effect above the loops that run under it; the two tunes loop without a seam and differ.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "flow/ClockWarning.h"
#include "render/ClipLibrary.h"
#include "rewards/ClickSound.h"
#include "scene/MeshRenderer.h"
#include "scene/SceneManager.h"
#include "world/LedAnimalController.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

// Visits every object of every scene of the game's build list.
void forEveryObject(const std::function<void(GameObject&)>& visit) {
  std::string pattern = (fs::temp_directory_path() / "hh_sounds_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  {
    Options options;
    options.gameData = HH_GAME_DATA_DIR;
    options.dataDir = pattern;
    GameApp app(options, pattern);
    SceneManager& scenes = app.engine().scenes();
    for (int i = 0; i < static_cast<int>(scenes.buildList().size()); ++i) {
      scenes.loadNow(i);
      app.engine().forEachObject(visit);
    }
  }
  fs::remove_all(pattern);
}

TEST(SoundData, EveryClipTheGameNamesIsARealSound) {
  std::set<std::string> named;
  forEveryObject([&](GameObject& o) {
    for (const AudioSource* s : o.getComponents<AudioSource>())
      named.insert(s->clip);
    for (const LedAnimalController* c : o.getComponents<LedAnimalController>())
      named.insert({c->walk, c->_up, c->kick});
    for (const ClickSound* m : o.getComponents<ClickSound>())
      named.insert(m->_btnsound);
    for (const ClockWarning* w : o.getComponents<ClockWarning>())
      named.insert(w->tick);
  });
  named.erase("");
  EXPECT_GT(named.size(), 10u) << "the scenes were read";
  ClipLibrary clips;
  for (const std::string& name : named)
    EXPECT_NE(clips.resolve(name), nullptr) << "'" << name << "' falls back to the blip";
}

// A led animal walks to a sound and rears up with its own call: the bear growls, the goat
// bleats as a goat, not as a sheep, and none is silent.
TEST(SoundData, EachLedAnimalCallsWithItsOwnVoice) {
  ClipLibrary clips;
  std::set<std::string> animals;
  forEveryObject([&](GameObject& o) {
    const LedAnimalController* c = o.getComponent<LedAnimalController>();
    if (!c) return;
    std::string model;
    std::function<void(const GameObject&)> look = [&](const GameObject& g) {
      for (const GameObject* child : g.children()) {
        if (const auto* r = child->getComponent<MeshRenderer>(); r && r->model()) {
          if (model.empty()) model = r->modelName();
        }
        look(*child);
      }
    };
    look(o);
    if (model.empty()) return;
    SCOPED_TRACE(o.name() + " (" + model + ")");
    animals.insert(model);
    ASSERT_NE(clips.resolve(model), nullptr) << "a call of its own in the library";
    EXPECT_NE(clips.resolve(c->walk), nullptr) << "walking: '" << c->walk << "'";
    EXPECT_EQ(clips.resolve(c->_up), clips.resolve(model)) << "up: '" << c->_up << "'";
    EXPECT_NE(clips.resolve(c->kick), nullptr) << "kick: '" << c->kick << "'";
  });
  EXPECT_GE(animals.size(), 6u) << "the levels' animals were found";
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

// The clips come out at their levels in the mix, and every bed that runs on (the tunes, the
// engine, footsteps, the typewriter) sits at least 6 dB under every call and effect, the level's
// music under everything, so none masks a coin, a button or an animal.
TEST(SoundData, TheMixKeepsTheCallsAndEffectsAboveTheLoops) {
  ClipLibrary clips;
  const std::set<std::string> beds = {"farm_ambience", "menu_theme", "engine",    "walk",
                                      "hooves",        "paws",       "typewriter"};
  float loudestBed = -100, quietestCall = 0;
  for (const auto& [name, samples] : clips.clips()) {
    SCOPED_TRACE(name);
    float level = ClipLibrary::mixLevel(name);
    ASSERT_LT(level, 0) << "every clip has its place in the mix";
    float measured = 20 * std::log10(ClipLibrary::soundingRms(*samples));
    EXPECT_NEAR(measured, level, 1.0f) << "it sounds at its level";
    float peak = 0;
    for (float v : *samples)
      peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.98f) << "and never clips";
    if (name == "blip") continue;  // heard only for a name the data never uses
    if (beds.contains(name)) {
      loudestBed = std::max(loudestBed, level);
    } else {
      quietestCall = std::min(quietestCall, level);
    }
    if (name != "farm_ambience") {
      EXPECT_GT(level, ClipLibrary::mixLevel("farm_ambience")) << "the level's music is lowest";
    }
  }
  EXPECT_LE(loudestBed + 6, quietestCall);
}

}  // namespace
}  // namespace hh
