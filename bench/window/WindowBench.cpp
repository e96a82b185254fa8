// The windowed game's figures, reported and not asserted:
//   - time from the start of the process to the first drawn frame (window, GL, fonts, clips,
//     game data, boot), measured in-process, and for `herdhaul --screenshot --after 0` from the
//     spawn to the first frame (as the game logs it) and to its exit;
//   - frames per second at 1280x720 of a busy generated level (about 550 primitive meshes:
//     trees, buildings, trucks with trailers, animals, with a full in-level screen on top), of
//     every game level at 1920x1080 with the 3D view's resolution chosen from the frame time
//     (the slowest named, then measured again at full view resolution and at 1280x720), and of
//     the game's own busiest screen (the level selection scene), and a hitch level with and
//     without the guide on the ground and the mini-map (--guide: only that).
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no), only the measured frames are
// counted, one dump each measure: instruction counts, steady where the machine is shared.
// Run it under a display, e.g.  xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/hh_window_bench
// (on two cores: LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run ...)
// (Mesa's llvmpipe there: the figures are those of the software renderer).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HH_COUNT_START()             \
  do {                               \
    CALLGRIND_START_INSTRUMENTATION; \
    CALLGRIND_ZERO_STATS;            \
  } while (0)
#define HH_COUNT_STOP()             \
  do {                              \
    CALLGRIND_DUMP_STATS;           \
    CALLGRIND_STOP_INSTRUMENTATION; \
  } while (0)
#else
#define HH_COUNT_START()
#define HH_COUNT_STOP()
#endif

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/window/WindowedGame.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "render/SceneRenderer.h"
#include "render/Window.h"

namespace hh {
void registerGameTypes();
}

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

json mesh(const std::string& name, const char* shape, json position, json scale, json colour,
          json rotation = {0, 0, 0}) {
  return {{"name", name},
          {"position", position},
          {"rotation", rotation},
          {"scale", scale},
          {"components", {{{"type", "MeshRenderer"}, {"shape", shape}, {"materials", {colour}}}}}};
}

json group(const std::string& name, json position, json children) {
  return {{"name", name}, {"position", position}, {"children", children}};
}

json truck(int i, float x, float z) {
  json parts = json::array();
  parts.push_back(mesh("Cab", "box", {0, 1.2, 2}, {2, 1.6, 1.6}, {0.8, 0.1, 0.1, 1}));
  parts.push_back(mesh("Bed", "box", {0, 1, -0.5}, {2.2, 0.8, 3.5}, {0.3, 0.3, 0.35, 1}));
  parts.push_back(mesh("Trailer", "box", {0, 1.4, -5}, {2.2, 2, 5}, {0.85, 0.85, 0.8, 1}));
  for (int w = 0; w < 8; ++w) {
    float wz = w < 4 ? 2.0f - 2.5f * (w / 2) : -4.0f - 2.0f * ((w - 4) / 2);
    parts.push_back(mesh("Wheel" + std::to_string(w), "cylinder", {w % 2 ? 1.1 : -1.1, 0.45, wz},
                         {0.9, 0.15, 0.9}, {0.1, 0.1, 0.1, 1}, {0, 0, 90}));
  }
  return group("Truck" + std::to_string(i), {x, 0, z}, parts);
}

json animal(int i, float x, float z) {
  static const json kColours[] = {
      {0.55, 0.35, 0.2, 1}, {0.95, 0.95, 0.9, 1}, {0.9, 0.6, 0.2, 1}, {0.3, 0.25, 0.2, 1}};
  json c = kColours[i % 4];
  json parts = json::array();
  parts.push_back(mesh("Body", "capsule", {0, 1, 0}, {0.8, 0.7, 0.8}, c, {90, 0, 0}));
  parts.push_back(mesh("Head", "sphere", {0, 1.5, 0.9}, {0.5, 0.5, 0.6}, c));
  for (int l = 0; l < 4; ++l) {
    parts.push_back(mesh("Leg" + std::to_string(l), "cylinder",
                         {l % 2 ? 0.25 : -0.25, 0.35, l < 2 ? 0.45 : -0.45}, {0.15, 0.35, 0.15},
                         c));
  }
  return group("Animal" + std::to_string(i), {x, 0, z}, parts);
}

json busyLevel() {
  json objects = json::array();
  objects.push_back({{"name", "Camera"},
                     {"position", {0, 9, -26}},
                     {"rotation", {14, 0, 0}},
                     {"components", {{{"type", "Camera"}}, {{"type", "AudioListener"}}}}});
  objects.push_back(mesh("Ground", "plane", {0, 0, 0}, {30, 1, 30}, {0.42, 0.6, 0.3, 1}));
  for (int i = 0; i < 80; ++i) {
    float x = static_cast<float>((i * 37) % 160 - 80), z = static_cast<float>((i * 53) % 160 - 40);
    objects.push_back(
        group("Tree" + std::to_string(i), {x, 0, z},
              {mesh("Trunk", "cylinder", {0, 1.5, 0}, {0.5, 1.5, 0.5}, {0.4, 0.25, 0.1, 1}),
               mesh("Crown", "sphere", {0, 4, 0}, {3, 3, 3}, {0.2, 0.5, 0.2, 1})}));
  }
  for (int i = 0; i < 20; ++i) {
    float x = static_cast<float>(i % 10 * 16 - 72), z = static_cast<float>(i / 10 * 60 + 20);
    objects.push_back(
        group("Building" + std::to_string(i), {x, 0, z},
              {mesh("Walls", "box", {0, 3, 0}, {10, 6, 8}, {0.75, 0.3, 0.2, 1}),
               mesh("Roof", "box", {0, 6.5, 0}, {11, 1, 9}, {0.3, 0.3, 0.3, 1}),
               mesh("Door", "box", {0, 1.5, -4.05}, {2, 3, 0.1}, {0.2, 0.1, 0.05, 1})}));
  }
  for (int i = 0; i < 10; ++i)
    objects.push_back(truck(i, static_cast<float>(i * 8 - 36), 0));
  for (int i = 0; i < 40; ++i) {
    objects.push_back(
        animal(i, static_cast<float>(i % 10 * 4 - 18), static_cast<float>(i / 10 * 4 + 8)));
  }
  objects.push_back(mesh("Zone", "plane", {0, 0.05, -10}, {0.6, 1, 0.4}, {1, 1, 0, 0.5}));
  json hud = json::array();
  auto widget = [](const std::string& name, json anchor, json offset, json size, json extra) {
    json components = {{{"type", "Widget"},
                        {"anchor", anchor},
                        {"offset", offset},
                        {"size", size},
                        {"background", {0, 0, 0, 0.5}}}};
    for (auto& e : extra)
      components.push_back(e);
    return json{{"name", name}, {"components", components}};
  };
  hud.push_back(widget("Timer", {0.5, 0, 0}, {0, 50, 0}, {200, 60, 0},
                       {{{"type", "Text"}, {"text", "<size=40>4:20</size>"}}}));
  hud.push_back(widget("Mission", {0.5, 0, 0}, {0, 130, 0}, {900, 70, 0},
                       {{{"type", "Text"}, {"text", "Drive truck to the tourist camp area."}}}));
  hud.push_back(widget("Gauge", {0.5, 0.5, 0}, {0, 0, 0}, {160, 160, 0},
                       {{{"type", "Image"}, {"sprite", "radial_fill"}, {"fillAmount", 0.6}}}));
  const char* buttons[] = {"Pause", "Left", "Right", "Race", "Brake", "Action1", "Action2", "Horn"};
  for (int i = 0; i < 8; ++i) {
    hud.push_back(widget(buttons[i], {i < 3 ? 0 : 1, 1, 0},
                         {i < 3 ? 90 + i * 130 : -90 - (i - 3) * 130, -90, 0}, {110, 110, 0},
                         {{{"type", "Image"}, {"color", {0.2, 0.5, 0.9, 0.8}}},
                          {{"type", "Button"}},
                          {{"type", "Text"}, {"text", buttons[i]}, {"fontSize", 22}}}));
  }
  objects.push_back({{"name", "Canvas"},
                     {"components", {{{"type", "Widget"}, {"size", {1280, 720, 0}}}}},
                     {"children", hud}});
  return {{"objects", objects}};
}

class BenchData {
 public:
  BenchData() {
    std::string pattern = (fs::temp_directory_path() / "hh_window_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    fs::create_directories(root_ / "game" / "scenes");
    std::ofstream(root_ / "game" / "build.json") << R"({"scenes": ["Busy"]})";
    std::ofstream(root_ / "game" / "scenes" / "Busy.json") << busyLevel().dump();
  }
  ~BenchData() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string game() const { return (root_ / "game").string(); }
  std::string saves(const char* name) const { return (root_ / name).string(); }

 private:
  fs::path root_;
};

hh::Options benchOptions(const std::string& gameData, const std::string& saves) {
  hh::Options o;
  o.gameData = gameData;
  o.dataDir = saves;
  o.screenshot = saves + "/unused.png";  // screenshot settings: fixed size, no vsync
  return o;
}

// Processor seconds this process has used, all its threads (the software renderer's too).
double processorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Processor milliseconds per frame of the last framesPerSecond(): on a shared machine the
// steadier figure, since time the processors spent on others' work is not in it.
double lastProcessorMs = 0;

// Frames per second over `frames` frames of the fixed 1/60 s clock, drawing every one.
double framesPerSecond(hh::WindowedGame& game, int frames) {
  for (int i = 0; i < 10; ++i)
    game.frame(1.0 / 60);  // warm-up
  HH_COUNT_START();
  auto start = Clock::now();
  double processor = processorSeconds();
  for (int i = 0; i < frames; ++i) {
    game.pumpEvents();
    game.frame(1.0 / 60);
  }
  HH_COUNT_STOP();
  lastProcessorMs = (processorSeconds() - processor) * 1000 / frames;
  return frames / secondsSince(start);
}

void firstFrame(const BenchData& data) {
  hh::Options options = benchOptions(hh::GameApp::gameData({}), data.saves("first"));
  hh::GameApp app(options, options.dataDir);
  hh::WindowedGame game(app, options);
  game.driver().execute({{"cmd", "boot"}});
  game.frame(1.0 / 60);
  game.capture();  // the frame read back: drawing has finished
  std::printf("start to first drawn frame (in-process, game data): %.3f s\n",
              secondsSince(kProcessStart));
}

// The game as a player starts it: from the process being spawned to its first frame drawn (the
// game logs the moment on the steady clock, which this process shares), and to its exit (the
// picture written, everything closed). Best of `runs`.
void startUp(int runs) {
  double first = 1e9, whole = 1e9, own = 1e9;
  for (int i = 0; i < runs; ++i) {
    std::string command = std::string(HH_HERDHAUL_BINARY) +
                          " --verbose --screenshot /dev/null --after 0 2>&1 >/dev/null";
    Clock::time_point start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      double after = 0, steady = 0;
      if (std::sscanf(line, "start-up: first frame drawn %lf s after start (steady clock %lf s)",
                      &after, &steady) == 2) {
        double spawned = std::chrono::duration<double>(start.time_since_epoch()).count();
        first = std::min(first, steady - spawned);
        own = std::min(own, after);
      }
    }
    int status = pclose(pipe);
    whole = std::min(whole, secondsSince(start));
    if (WEXITSTATUS(status) != 0) std::printf("herdhaul exited with %d\n", WEXITSTATUS(status));
  }
  std::printf(
      "herdhaul --screenshot --after 0, spawn to first drawn frame: %.3f s "
      "(%.3f s after its own start), to exit: %.3f s (best of %d)\n",
      first, own, whole, runs);
}

void busyFps(const BenchData& data) {
  hh::Options options = benchOptions(data.game(), data.saves("busy"));
  hh::GameApp app(options, options.dataDir);
  hh::WindowedGame game(app, options);
  game.driver().execute({{"cmd", "boot"}});
  game.frame(1.0 / 60);
  double fps = framesPerSecond(game, 300);
  std::printf("busy level, %d meshes + in-level screen, %dx%d: %.1f frames/s\n",
              game.sceneRenderer().drawnMeshes(), game.window().drawableWidth(),
              game.window().drawableHeight(), fps);
}

void levelSelectionFps(const BenchData& data) {
  hh::Options options = benchOptions(hh::GameApp::gameData({}), data.saves("menus"));
  hh::GameApp app(options, options.dataDir);
  hh::WindowedGame game(app, options);
  game.driver().execute({{"cmd", "boot"}});
  nlohmann::ordered_json r = game.driver().execute({{"cmd", "load"}, {"scene", "LevelSelection"}});
  if (!r["ok"].get<bool>()) {
    std::printf("level selection: cannot load (%s)\n", r.dump().c_str());
    return;
  }
  std::printf("level selection screen, %zu screen elements: %.1f frames/s\n",
              game.refreshLayout().nodes().size(), framesPerSecond(game, 300));
}

// The game's own levels as a player sees them, each at 1920x1080 and at 1280x720 with the 3D
// view's resolution chosen automatically (as a player's window does), while its truck or animal
// moves (W held); then the slowest at 1920x1080 again with the view fixed at full and at half
// resolution. The frames up to the measure (the loading panel, the level's start) run undrawn.
struct LevelInPlay {
  std::size_t mode = 0;
  int level = 1;
};

struct BenchChoice {
  bool guideOnly = false;         // --guide: only the guide's and the mini-map's figures
  bool levelsOnly = false;        // --levels: only the levels' table
  std::vector<LevelInPlay> only;  // --level MODE:N (repeatable): just these
  int frames = 180;               // --frames N: frames measured per level
  // --size WxH: only this window size (else 1920x1080 and 1280x720).
  std::vector<std::pair<int, int>> sizes{{1920, 1080}, {1280, 720}};
  float view = 0;  // --view S: the 3D view fixed at this fraction (else automatic)
};

void playLevel(hh::WindowedGame& game, const LevelInPlay& l, int warmUpFrames) {
  hh::HeadlessDriver& driver = game.driver();
  json keys = {{"PP", 1}, {hh::kModes[l.mode].levelKey, l.level}};
  for (const hh::ModeKeys& row : hh::kModes)
    keys[row.modeKey] = &row == &hh::kModes[l.mode] ? 1 : 0;
  game.setDrawing(false);
  driver.execute({{"cmd", "prefs"}, {"set", keys}});
  driver.execute({{"cmd", "load"}, {"scene", "Gameplay"}});
  driver.execute({{"cmd", "step"}, {"frames", warmUpFrames}});
  game.setDrawing(true);
}

// Frames per second of one level in play, past its loading panel, with W held.
double levelFps(hh::WindowedGame& game, const LevelInPlay& l, int frames) {
  playLevel(game, l, 270);
  game.driver().execute({{"cmd", "key"}, {"key", "W"}, {"hold", true}});
  double fps = framesPerSecond(game, frames);
  game.driver().execute({{"cmd", "key"}, {"key", "W"}, {"hold", false}});
  return fps;
}

const char* modeName(const LevelInPlay& l) {
  return hh::WalkthroughRoute::modeName(static_cast<int>(l.mode));
}

hh::Options levelOptions(const BenchData& data, int width, int height) {
  hh::Options options = benchOptions(hh::GameApp::gameData({}), data.saves("levels"));
  options.width = width;
  options.height = height;
  options.sizeSet = true;
  return options;
}

struct LevelRow {
  LevelInPlay level;
  struct AtSize {
    double fps = 0, processorMs = 0;
    float view = 1;
  };
  std::vector<AtSize> at;  // one per measured window size
  int meshes = 0;
};

void gameplayFps(const BenchData& data, const BenchChoice& choice) {
  std::vector<LevelRow> rows;
  {
    hh::Options options = levelOptions(data, 1280, 720);
    hh::GameApp app(options, options.dataDir);
    for (std::size_t m = 0; m < hh::kModes.size(); ++m) {
      for (int level = 1; level <= hh::levelCount(app.engine(), hh::kModes[m]); ++level) {
        LevelInPlay l{m, level};
        bool chosen = choice.only.empty();
        for (const LevelInPlay& o : choice.only)
          chosen = chosen || (o.mode == m && o.level == level);
        if (chosen) rows.push_back({l, {}, 0});
      }
    }
  }
  for (auto [width, height] : choice.sizes) {
    hh::Options options = levelOptions(data, width, height);
    hh::GameApp app(options, options.dataDir);
    hh::WindowedGame game(app, options);
    game.viewScale().setFixed(choice.view);
    for (LevelRow& row : rows) {
      double fps = levelFps(game, row.level, choice.frames);
      row.at.push_back({fps, lastProcessorMs, game.viewScale().scale()});
      if (row.at.size() == 1) row.meshes = game.sceneRenderer().drawnMeshes();
    }
  }
  std::printf(
      "every level: frames/s, processor ms a frame (all threads), the 3D view's resolution\n"
      "(%s):\n",
      choice.view > 0 ? "fixed" : "automatic, where it settled");
  std::printf("  %-10s", "level");
  for (auto [width, height] : choice.sizes) {
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::printf(" %26s", size.c_str());
  }
  std::printf(" %7s\n", "meshes");
  const LevelRow* slowest = nullptr;
  for (const LevelRow& row : rows) {
    std::printf("  %-6s %3d", modeName(row.level), row.level.level);
    for (const LevelRow::AtSize& at : row.at)
      std::printf(" %8.1f /s %6.1f ms %3.0f %%", at.fps, at.processorMs, at.view * 100);
    std::printf(" %7d\n", row.meshes);
    if (!slowest || row.at[0].fps < slowest->at[0].fps) slowest = &row;
  }
  if (!slowest) return;
  auto [width, height] = choice.sizes[0];
  std::printf("slowest level at %dx%d: %s %d, %.1f frames/s\n", width, height,
              modeName(slowest->level), slowest->level.level, slowest->at[0].fps);
  if (choice.view > 0) return;
  for (float scale : {1.0f, 0.5f}) {
    hh::Options options = levelOptions(data, width, height);
    hh::GameApp app(options, options.dataDir);
    hh::WindowedGame game(app, options);
    game.viewScale().setFixed(scale);
    double fps = levelFps(game, slowest->level, choice.frames);
    std::printf("%.1f processor ms a frame; ", lastProcessorMs);
    std::printf("slowest level (%s %d), %d meshes, %dx%d, view fixed at %.0f %%: %.1f frames/s\n",
                modeName(slowest->level), slowest->level.level, game.sceneRenderer().drawnMeshes(),
                width, height, scale * 100, fps);
  }
}

// What the guide on the ground and the mini-map cost: horse level 2 (a hitch level, both shown)
// at 1920x1080 with the view fixed at full resolution, W held: as shipped, then with the
// mini-map hidden (the settings' "MiniMap"), then without the guide's dashes too.
void guideAndMapFps(const BenchData& data, const BenchChoice& choice) {
  const char* what[] = {"with the guide and the mini-map", "without the mini-map",
                        "without the mini-map and the guide"};
  for (int without = 0; without <= 2; ++without) {
    hh::Options options = levelOptions(data, 1920, 1080);
    hh::GameApp app(options, options.dataDir);
    hh::WindowedGame game(app, options);
    game.viewScale().setFixed(1);
    game.driver().execute({{"cmd", "prefs"}, {"set", {{"MiniMap", without >= 1 ? 1 : 0}}}});
    playLevel(game, LevelInPlay{0, 2}, 270);
    if (without == 2) game.driver().execute({{"cmd", "set"}, {"path", "Guide"}, {"active", false}});
    game.driver().execute({{"cmd", "key"}, {"key", "W"}, {"hold", true}});
    double fps = framesPerSecond(game, choice.frames);
    game.driver().execute({{"cmd", "key"}, {"key", "W"}, {"hold", false}});
    std::printf("horse 2, 1920x1080, view at 100 %%, %s: %.1f frames/s, %.1f processor ms\n",
                what[without], fps, lastProcessorMs);
  }
}

// The command line: --guide, --levels, --level MODE:N, --frames N, --size WxH, --view S; false
// (with a message) when wrong.
bool readChoice(int argc, char** argv, BenchChoice& choice) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--guide") {
      choice.guideOnly = true;
    } else if (a == "--levels") {
      choice.levelsOnly = true;
    } else if ((a == "--level" || a == "--frames" || a == "--size" || a == "--view") &&
               i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--frames") {
        choice.frames = std::atoi(v.c_str());
        if (choice.frames < 1) return false;
        continue;
      }
      if (a == "--size") {
        int width = 0, height = 0;
        if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64)
          return false;
        choice.sizes = {{width, height}};
        choice.levelsOnly = true;
        continue;
      }
      if (a == "--view") {
        choice.view = std::strtof(v.c_str(), nullptr);
        if (!(choice.view >= 0.5f && choice.view <= 1)) return false;
        choice.levelsOnly = true;
        continue;
      }
      std::size_t colon = v.find(':');
      int level = colon == std::string::npos ? 0 : std::atoi(v.c_str() + colon + 1);
      int mode = hh::WalkthroughRoute::modeIndex(v.substr(0, colon));
      if (mode < 0 || level < 1) return false;
      choice.levelsOnly = true;
      choice.only.push_back({static_cast<std::size_t>(mode), level});
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  hh::Log::setEcho(false);
  hh::registerGameTypes();
  if (!hh::Window::displayAvailable()) {
    std::printf("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
    return 0;
  }
  BenchChoice choice;
  if (!readChoice(argc, argv, choice)) {
    std::fprintf(stderr,
                 "usage: hh_window_bench [--guide] [--levels] [--level MODE:N]... [--frames N]\n"
                 "                       [--size WxH] [--view 0.5..1]\n"
                 "  MODE is horse, bear, ... as the walkthrough names them; --size measures the\n"
                 "  levels at that window size only, --view with the 3D view fixed at that\n"
                 "  fraction of it\n");
    return 64;
  }
  BenchData data;
  if (choice.guideOnly) {
    guideAndMapFps(data, choice);
    return 0;
  }
  if (!choice.levelsOnly) {
    firstFrame(data);
    startUp(5);
    busyFps(data);
  }
  gameplayFps(data, choice);
  if (!choice.levelsOnly) {
    levelSelectionFps(data);
    guideAndMapFps(data, choice);
  }
  return 0;
}
