#pragma once
// Where the game's data (build list, scenes, prefabs, settings, the demo) is at run time, so
// an installed game runs from any working directory. The first folder that holds a build list
// ("build.json") wins:
//   1. the HERDHAUL_DATA environment variable;
//   2. the data installed with the binary: HH_DATA_FROM_BIN from the binary's own folder
//      (`cmake --install` puts PREFIX/bin/herdhaul and PREFIX/share/herdhaul);
//   3. the source tree's data folder, for a binary run from its build tree.
// The --game-data flag bypasses the search.

#include <string>
#include <vector>

namespace hh {

struct GameDataSearch {
  std::string found;               // empty when no candidate holds a build list
  std::vector<std::string> tried;  // every candidate, in order

  // Searches for a binary at `executable` with HERDHAUL_DATA set to `environment` (null or
  // empty: unset) and the source tree's data at `sourceData`.
  static GameDataSearch run(const std::string& executable, const char* environment,
                            const std::string& sourceData);
  // The search for this process.
  static GameDataSearch forThisProcess();
  // "the game data cannot be found (looked in A, B, C)".
  std::string failure() const;
};

}  // namespace hh
