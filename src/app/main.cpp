// herdhaul: the game's executable. Without flags it opens the window when the windowed build
// and a display are there; without a display it plays the headless demo. A display that is
// named but cannot be opened, or a window that cannot get its OpenGL context, is an error
// (exit 69), never a game running where nobody sees it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/GameApp.h"
#include "app/GameDataSearch.h"
#include "app/HeadlessDriver.h"
#include "app/LevelProver.h"
#include "app/Monkey.h"
#include "app/TempDir.h"
#include "app/TypeCatalogue.h"
#include "app/Walkthrough.h"
#include "core/Log.h"
#include "core/TypeRegistry.h"
#include "scene/JsonText.h"

#ifdef HH_HAS_WINDOW
#include "app/window/WindowedGame.h"
#include "render/Window.h"
#endif

namespace hh {
void registerGameTypes();
}

namespace {

// Makes `dir` an absolute path to an existing folder, creating it when missing: a name such as
// "file:x" then stays a folder name wherever it is used. The error, when `dir` cannot be a
// folder, is a usage error.
std::optional<std::string> prepareSaveDir(std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec);
  if (!ec) fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    return "--data-dir " + dir + " cannot be used as the saves folder (" +
           (ec ? ec.message() : "it is not a folder") + ")";
  }
  dir = path.lexically_normal().string();
  return std::nullopt;
}

int runHeadless(const hh::Options& options) {
  std::optional<hh::TempDir> temp;  // only when no --data-dir names the saves
  std::string saves = options.dataDir;
  if (saves.empty()) {
    if (temp.emplace().path().empty()) {
      std::cerr << "herdhaul: cannot make a temporary folder for the saves\n";
      return 70;
    }
    saves = temp->path();
  }
  if (options.monkey && options.monkeyLevels) {
    hh::Log::setEcho(false);  // its report says what went wrong; the log would drown it
    return hh::runLevelMonkey(options, *options.monkey, options.monkeyActions,
                              *options.monkeyLevels, std::cout);
  }
  if (options.prove) {
    hh::Log::setEcho(false);  // one line per wrong way; the log would drown them
    return hh::LevelProver(options).run(options.provePlan, std::cout);
  }
  hh::GameApp app(options, saves);
  if (options.walkthrough) {
    app.boot();
    std::string why;
    auto plan = hh::WalkthroughPlan::forGame(options.walkthroughPlan, app.engine(), why);
    if (!plan) {
      std::cerr << "herdhaul: " << why << '\n';
      return 64;
    }
    hh::Walkthrough bot(app, std::move(*plan), std::cout);
    return bot.runOnFixedClock(options.frameDt);
  }
  hh::HeadlessDriver driver(app, options.frameDt);
  if (options.demo) {
    hh::Log::setEcho(false);  // the demo prints its own readable lines; the log would drown them
    return hh::runDemo(driver, app.gameDataDir() + "/demo.jsonl", std::cout);
  }
  if (options.monkey) {
    hh::Log::setEcho(false);  // its report says what went wrong; the log would drown it
    return hh::runMonkey(app, driver, *options.monkey, options.monkeyActions, std::cout);
  }
  if (options.script.empty()) return driver.run(std::cin, std::cout);
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "herdhaul: the script " << options.script << " cannot be read\n";
    return 64;
  }
  return driver.run(script, std::cout);
}

#ifdef HH_HAS_WINDOW
// The windowed game's saves: $XDG_DATA_HOME/herdhaul, else ~/.local/share/herdhaul.
std::string defaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/herdhaul";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/herdhaul";
  }
  return ".herdhaul";
}

// The windowed game. Saves live in the player's data folder; a screenshot run and a walkthrough
// start as a fresh install (like a headless run) unless --data-dir says otherwise, so their
// picture and their play are reproducible. The debug log goes to the saves folder's
// herdhaul.log, and to the terminal with --verbose.
int runWindowed(const hh::Options& options) {
  std::optional<hh::TempDir> temp;
  std::string saves = options.dataDir;
  bool fresh = !options.screenshot.empty() || options.walkthrough;
  if (saves.empty()) saves = fresh ? temp.emplace().path() : defaultSaveDir();
  if (saves.empty()) {
    std::cerr << "herdhaul: cannot make a temporary folder for the saves\n";
    return 70;
  }
  hh::Log::setEcho(options.verbose);
  hh::GameApp app(options, saves);
  std::unique_ptr<hh::WindowedGame> game;
  try {
    game = std::make_unique<hh::WindowedGame>(app, options);
  } catch (const std::runtime_error& e) {
    std::cerr << "herdhaul: the window cannot open: " << e.what() << '\n';
    return 69;
  }
  return game->run();
}
#endif

#ifdef HH_HAS_WINDOW
const char* const kNoWindow = "no display here (DISPLAY and WAYLAND_DISPLAY are unset)";
#else
const char* const kNoWindow = "this build has no window";
#endif

int printVersion() {
  std::cout << "herdhaul " << HH_VERSION << '\n';
  hh::GameDataSearch search = hh::GameDataSearch::forThisProcess();
  if (search.found.empty()) {
    std::cout << "game data: none found (" << search.failure() << ")\n";
  } else {
    std::cout << "game data: " << search.found << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  hh::ParseResult parsed = hh::parseCommandLine(args);
  if (parsed.error) {
    std::cerr << "herdhaul: " << *parsed.error << "\n\n" << hh::usage();
    return 64;
  }
  hh::Options options = parsed.options;
  if (options.help) {
    std::cout << hh::usage();
    return 0;
  }
  // The walkthrough prints one line per level, and the game's log would drown them.
  if (options.walkthrough) hh::Log::setEcho(false);
  if (options.version) return printVersion();
  if (options.listTypes) {
    hh::registerGameTypes();
    std::cout << hh::typeCatalogue(hh::TypeRegistry::global());
    return 0;
  }
  if (options.monkeyLevels && !options.monkey) {
    std::cerr << "herdhaul: --levels is for the monkey: give --monkey SEED too\n\n" << hh::usage();
    return 64;
  }
  if (options.monkey) options.headless = true;
  if (auto error = options.dataDir.empty() ? std::nullopt : prepareSaveDir(options.dataDir)) {
    std::cerr << "herdhaul: " << *error << "\n\n" << hh::usage();
    return 64;
  }
  try {
    bool windowed = !options.headless && !options.demo;
#ifdef HH_HAS_WINDOW
    if (windowed) {
      hh::Window::Display display = hh::Window::openDisplay(HH_APP_ID);
      if (display.opened) return runWindowed(options);
      if (display.named) {
        std::cerr << "herdhaul: " << display.problem
                  << "; check DISPLAY (or WAYLAND_DISPLAY), or play with --headless\n";
        return 69;
      }
    }
#endif
    if (windowed && !options.walkthrough) {  // a walkthrough plays on without a window
      if (!options.screenshot.empty()) {
        std::cerr << "herdhaul: --screenshot needs the window: " << kNoWindow << '\n';
        return 69;
      }
      std::cerr << "herdhaul: " << kNoWindow << "; playing the headless demo\n";
      options.demo = true;
    }
    return runHeadless(options);
  } catch (const hh::DataError& e) {
    std::cerr << "herdhaul: malformed game data: " << e.what() << '\n';
    return 65;
  } catch (const std::exception& e) {
    std::cerr << "herdhaul: internal error: " << e.what() << '\n';
    return 70;
  }
}
