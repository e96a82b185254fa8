#pragma once
// The command line of `herdhaul`. Parsing never exits: a wrong flag comes back as an error
// message, and main() prints it with the usage and exits 64.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hh {

struct Options {
  bool help = false;
  bool version = false;
  bool listTypes = false;  // print the catalogue of registered types and exit
  bool verbose = false;    // the debug log on standard error too, in the window
  bool headless = false;
  bool demo = false;
  bool walkthrough = false;
  std::string walkthroughPlan;  // "MODE[:LEVEL]"; empty: every level
  std::string dataDir;          // saves; empty: the default for the mode
  std::string gameData;         // scenes, prefabs, settings; empty: the built-in data folder
  std::string script;           // headless commands; empty: standard input
  double frameDt = 1.0 / 60.0;
  unsigned seed = 1;
  // The level prover (headless): the wrong ways of these levels ("MODE[:LEVEL]"; empty: all).
  bool prove = false;
  std::string provePlan;
  // The seeded monkey (headless): its seed, and how many actions it takes; with `monkeyLevels`
  // ("MODE[:LEVEL]", empty: every level) it plays in each of those levels in turn.
  std::optional<std::uint32_t> monkey;
  long monkeyActions = 1000;
  std::optional<std::string> monkeyLevels;
  // Windowed build only.
  std::string screenshot;
  double screenshotAfter = 3.0;  // 0: the first frame
  std::vector<std::string> autoplay;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool sizeSet = false;  // --size given: it wins over the stored window size
};

struct ParseResult {
  Options options;
  std::optional<std::string> error;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
// Every flag with a line of help.
std::string usage();

}  // namespace hh
