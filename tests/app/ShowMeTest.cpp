// "Show me" on the shipped game, through the real frame loop: from the pause panel the bot's
// route wins each mode's first level while the player watches, and the saves and the analytics
// store are left byte for byte as they were, with no event delivered; a stop half way restarts
// the level as the player had it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PlayerInputs.h"
#include "app/ShowMe.h"
#include "app/TempDir.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SandboxPreferences.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// Every file of the saves folder but the game's log, with its bytes.
std::map<std::string, std::string> savedFiles(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".log") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    out[entry.path().filename().string()] = bytes.str();
  }
  return out;
}

class ShowMeRun : public testing::Test {
 protected:
  // The game at level 1 of `mode`, played for a few seconds and paused.
  void pausedAtFirstLevel(const ModeKeys& mode) {
    Log::drain();
    options.gameData = HH_GAME_DATA_DIR;
    app = std::make_unique<GameApp>(options, saves.path());
    app->boot();
    Engine& engine = app->engine();
    for (const ModeKeys& m : kModes)
      engine.prefs().setInt(m.modeKey, &m == &mode ? 1 : 0);
    engine.prefs().setInt(mode.levelKey, 1);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    showMe = std::make_unique<ShowMe>(*app);
    hands = std::make_unique<PlayerInputs>(engine);
    run(5);
    ASSERT_TRUE(tap("MoodManager._pause"));
    run(0.5);
  }
  bool tap(const char* call) {
    Button* b = hands->find(call);
    return b && hands->tap(*b);
  }
  void frame() {
    showMe->tick();
    app->engine().runFrame(kFrame);
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
      frame();
  }
  bool shown(const char* path) {
    GameObject* o = app->engine().findPath(path);
    return o && o->activeInHierarchy();
  }

  TempDir saves;
  Options options;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<ShowMe> showMe;
  std::unique_ptr<PlayerInputs> hands;
};

TEST_F(ShowMeRun, WinsEachModesFirstLevelAndLeavesTheSavesAsTheyWere) {
  for (const ModeKeys& mode : kModes) {
    SCOPED_TRACE(mode.modeKey);
    pausedAtFirstLevel(mode);
    app->analytics().takeDelivered();
    const std::map<std::string, PrefValue> before = app->engine().prefs().dump();
    const std::map<std::string, std::string> files = savedFiles(saves.path());
    ASSERT_TRUE(tap("MoodManager.ShowMe"));
    ASSERT_TRUE(tap("MoodManager.ShowMe")) << "a second press while the first waits";
    frame();
    ASSERT_TRUE(showMe->playing());
    EXPECT_FALSE(shown("Canvas/PausePanel")) << "the level plays from its start";
    bool won = false;
    for (int i = 0; i < 240 / kFrame && showMe->playing(); ++i) {
      frame();
      won = won || shown("Canvas/SuccessPanel");
    }
    EXPECT_FALSE(showMe->playing()) << "it ends by itself after the route";
    EXPECT_TRUE(won) << "the level was won while shown";
    EXPECT_EQ(showMe->routeState(), RouteRunner::State::Done);
    // The level starts again, on the player's saves, as they were.
    EXPECT_TRUE(LevelOutcome::levelOpen());
    EXPECT_FALSE(shown("Canvas/SuccessPanel"));
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    run(1);
    EXPECT_EQ(app->engine().prefs().dump(), before);
    EXPECT_EQ(savedFiles(saves.path()), files);
    EXPECT_EQ(app->analytics().takeDelivered(), std::vector<std::string>{});
    showMe.reset();
    hands.reset();
    app.reset();
  }
}

// Stopped half way (a key, a tap), the level starts again from its start with the player's
// clock, on the real store.
TEST_F(ShowMeRun, AStopHalfWayRestartsTheLevelOnThePlayersSaves) {
  pausedAtFirstLevel(kModes[kHorse]);
  const std::map<std::string, PrefValue> before = app->engine().prefs().dump();
  ASSERT_TRUE(tap("MoodManager.ShowMe"));
  run(20);
  ASSERT_TRUE(showMe->playing());
  showMe->stop();
  EXPECT_FALSE(showMe->playing());
  EXPECT_FALSE(app->analytics().held());
  EXPECT_EQ(app->engine().prefs().dump(), before);
  run(5);
  EXPECT_FALSE(showMe->playing());
  EXPECT_FALSE(shown("Canvas/PausePanel"));
  TimeCounter* clock = app->engine().findPath("Canvas/HUD/Timer")->getComponent<TimeCounter>();
  EXPECT_GE(clock->totalSeconds(), 160 - 2) << "the clock starts from the level's full time";
  EXPECT_FALSE(app->store().sandboxed()) << "the player's own writes land again";
}

}  // namespace
}  // namespace hh
