// What the small effects cost: frames per second of three levels in play at 1920x1080, the
// 3D view at full resolution, W held (the truck or the animal moving), with the effects as the
// game plays them, at their busiest (the truck's dust pouring from both rear wheels) and with
// every particle emitter off and no camera shake; measured in turns, each figure the best of its
// turns.
// Reported, not asserted. Run it under a display, on two software cores as the budget counts
// them (LP_NUM_THREADS=2 taskset -c 0,1 before the command):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/hh_effects_bench

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/window/WindowedGame.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "kits/CrashShake.h"
#include "render/SceneRenderer.h"
#include "render/Window.h"
#include "scene/ParticleEmitter.h"
#include "world/WheelDust.h"

namespace hh {
void registerGameTypes();
}

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Level {
  const char* mode;
  int level;
};
// The two busiest levels, and the first bear level, where the truck drives in view from the start.
constexpr Level kLevels[] = {{"bear", 3}, {"horse", 5}, {"bear", 1}};

enum class Effects { Off, AsPlayed, Busiest };

// Sets every effect of the level: off, as the game plays them, or at their busiest (the truck's
// dust plumes pouring whether or not it moves off the road).
void setEffects(hh::Engine& engine, Effects effects) {
  bool on = effects != Effects::Off;
  engine.forEachObject([&](hh::GameObject& o) {
    for (hh::ParticleEmitter* e : o.getComponents<hh::ParticleEmitter>())
      e->setEnabled(on);
    for (hh::WheelDust* d : o.getComponents<hh::WheelDust>()) {
      d->setEnabled(effects == Effects::AsPlayed);
      auto* dust = o.getComponent<hh::ParticleEmitter>();
      if (dust && effects == Effects::Busiest) dust->emitting = true;
    }
    for (hh::CrashShake* c : o.getComponents<hh::CrashShake>())
      c->setEnabled(on);
  });
}

double framesPerSecond(hh::WindowedGame& game, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    game.pumpEvents();
    game.frame(1.0 / 60);
  }
  return frames / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void measure(hh::WindowedGame& game, hh::Engine& engine, const Level& l) {
  int mode = hh::WalkthroughRoute::modeIndex(l.mode);
  json keys = {{"PP", 1}, {hh::kModes[static_cast<std::size_t>(mode)].levelKey, l.level}};
  for (std::size_t m = 0; m < hh::kModes.size(); ++m)
    keys[hh::kModes[m].modeKey] = static_cast<int>(m) == mode ? 1 : 0;
  hh::HeadlessDriver& driver = game.driver();
  driver.execute({{"cmd", "prefs"}, {"set", keys}});
  driver.execute({{"cmd", "load"}, {"scene", "Gameplay"}});
  driver.execute({{"cmd", "step"}, {"frames", 270}});  // past the loading panel
  driver.execute({{"cmd", "key"}, {"key", "W"}, {"hold", true}});
  double fps[3] = {0, 0, 0};
  int particles[3] = {0, 0, 0};
  for (int turn = 0; turn < 3; ++turn) {
    for (Effects e : {Effects::AsPlayed, Effects::Busiest, Effects::Off}) {
      auto i = static_cast<std::size_t>(e);
      setEffects(engine, e);
      fps[i] = std::max(fps[i], framesPerSecond(game, 120));
      particles[i] = std::max(particles[i], game.sceneRenderer().drawnParticles());
    }
  }
  driver.execute({{"cmd", "key"}, {"key", "W"}, {"hold", false}});
  std::printf(
      "  %s %d: %.1f frames/s with the effects as played (%d particles drawn at most), "
      "%.1f at their busiest (%d particles), %.1f without\n",
      l.mode, l.level, fps[1], particles[1], fps[2], particles[2], fps[0]);
}

}  // namespace

int main() {
  hh::Log::setEcho(false);
  hh::registerGameTypes();
  if (!hh::Window::displayAvailable()) {
    std::printf("no display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
    return 0;
  }
  std::string saves = (fs::temp_directory_path() / "hh_effects_bench_XXXXXX").string();
  if (!mkdtemp(saves.data())) return 1;
  {
    hh::Options options;
    options.gameData = hh::GameApp::gameData({});
    options.dataDir = saves;
    options.screenshot = saves + "/unused.png";  // screenshot settings: fixed size, no vsync
    options.width = 1920;
    options.height = 1080;
    options.sizeSet = true;
    hh::GameApp app(options, options.dataDir);
    hh::WindowedGame game(app, options);
    game.viewScale().setFixed(1);
    std::printf("levels at %dx%d, 3D view at full resolution:\n", game.window().drawableWidth(),
                game.window().drawableHeight());
    for (const Level& l : kLevels)
      measure(game, app.engine(), l);
  }
  std::error_code ec;
  fs::remove_all(saves, ec);
  return 0;
}
