/*
 * Counts the levels of the modes from their lists in the data folder, finds the chosen mode in the
 * preferences and builds event names. The overloads taking an Engine only fetch its scene loader
 * and pass it on.
 */
#include "flow/ProgressKeys.h"

#include <filesystem>
#include <system_error>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"

namespace hh {

int levelCount(Engine& engine, const ModeKeys& mode) {
  return levelCount(engine.scenes().loader(), mode);
}

int levelCount(SceneLoader& loader, const ModeKeys& mode) {
  std::error_code ec;
  // Tested first so that a mode without a list counts 0 with no error line; with `ec`, a failed
  // check reads as absent instead of throwing.
  if (!std::filesystem::exists(loader.dataDir() + "/" + mode.levelList, ec)) return 0;
  try {
    return static_cast<int>(loader.listLength(mode.levelList));
  } catch (const DataError& e) {
    Log::error(std::string("the levels of ") + mode.modeKey + " cannot be counted: " + e.what());
    return 0;
  }
}

std::array<int, kModes.size()> levelCounts(Engine& engine) {
  return levelCounts(engine.scenes().loader());
}

std::array<int, kModes.size()> levelCounts(SceneLoader& data) {
  std::array<int, kModes.size()> counts{};
  for (std::size_t m = 0; m < kModes.size(); ++m)
    counts[m] = levelCount(data, kModes[m]);
  return counts;
}

const ModeKeys* chosenMode() {
  Engine* engine = Engine::current();
  // No running engine gives the same nullptr as no chosen mode, so callers must test the result.
  if (!engine) return nullptr;
  for (const ModeKeys& mode : kModes) {
    if (engine->prefs().getInt(mode.modeKey) == 1) return &mode;
  }
  return nullptr;
}

std::string levelCompleteEvent(const ModeKeys& mode, int level) {
  return std::string(mode.eventPrefix) + std::to_string(level) + "complete";
}

}  // namespace hh
