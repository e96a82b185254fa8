#include "flow/ProgressKeys.h"

#include "core/Engine.h"

namespace hh {

const ModeKeys* chosenMode() {
  Engine* engine = Engine::current();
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
