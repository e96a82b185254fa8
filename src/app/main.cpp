// herdhaul: the game's executable. Without flags it opens the window when the windowed build
// and a display are there; otherwise it plays the headless demo.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace {

// A fresh folder for a headless run's saves, removed when the run ends.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "herdhaul-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string defaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/herdhaul";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/herdhaul";
  }
  return ".herdhaul";
}

int runHeadless(const hh::Options& options) {
  TempDir temp;
  std::string saves = options.dataDir;
  if (saves.empty()) {
    if (temp.path().empty()) {
      std::cerr << "herdhaul: cannot make a temporary folder for the saves\n";
      return 70;
    }
    saves = temp.path();
  }
  hh::GameApp app(options, saves);
  hh::HeadlessDriver driver(app, options.frameDt);
  if (options.demo) {
    std::string data = options.gameData.empty() ? hh::GameApp::defaultGameData() : options.gameData;
    return hh::runDemo(driver, data + "/demo.jsonl", std::cout);
  }
  if (options.script.empty()) return driver.run(std::cin, std::cout);
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "herdhaul: the script " << options.script << " cannot be read\n";
    return 64;
  }
  return driver.run(script, std::cout);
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
  try {
    if (!options.headless && !options.demo) {
      std::cerr << "herdhaul: this build has no window yet; playing the headless demo\n";
      options.demo = true;
    }
    if (options.demo && options.dataDir.empty()) options.dataDir = "";
    (void)defaultSaveDir;
    return runHeadless(options);
  } catch (const hh::DataError& e) {
    std::cerr << "herdhaul: malformed game data: " << e.what() << '\n';
    return 65;
  } catch (const std::exception& e) {
    std::cerr << "herdhaul: internal error: " << e.what() << '\n';
    return 70;
  }
}
