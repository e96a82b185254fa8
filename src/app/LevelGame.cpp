#include "app/LevelGame.h"

#include <stdexcept>

#include "core/MemoryPreferences.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneManager.h"

namespace hh {

std::vector<PlannedLevel> levelsAsked(std::string_view request) {
  MemoryPreferences allOpen;
  for (const ModeKeys& m : kModes) {
    if (*m.unlockFlag) allOpen.setInt(m.unlockFlag, 1);
    allOpen.setInt(m.unlockKey, m.levels);
  }
  return WalkthroughPlan::build(request, allOpen);
}

std::unique_ptr<GameApp> LevelGame::open(const Options& options, const std::string& saves,
                                         PlannedLevel level) {
  if (saves.empty()) throw std::runtime_error("no temporary folder for the saves");
  auto app = std::make_unique<GameApp>(options, saves);
  const ModeKeys& mode = kModes[static_cast<std::size_t>(level.mode)];
  Preferences& prefs = app->engine().prefs();
  if (*mode.unlockFlag) prefs.setInt(mode.unlockFlag, 1);
  if (level.level > 1) prefs.setInt(mode.unlockKey, level.level);
  app->boot();
  return app;
}

LevelGame::LevelGame(const Options& options, PlannedLevel level)
    : level_(level),
      frameDt_(options.frameDt),
      app_(open(options, saves_.path(), level)),
      screens_(*app_, {level}, screensReport_) {
  screens_.stopAtLevelStart();
}

bool LevelGame::frame() {
  if (fatal_) return false;
  app_->engine().runFrame(frameDt_);
  if (const auto& fatal = app_->engine().scenes().fatalError()) fatal_ = *fatal;
  return !fatal_;
}

std::optional<std::string> LevelGame::reach() {
  while (screens_.tick()) {
    if (!frame()) return "malformed game data: " + *fatal_;
  }
  if (screens_.arrived()) return std::nullopt;
  const auto& reports = screens_.reports();
  return reports.empty() ? std::string("the screens did not lead to the level")
                         : reports.back().detail;
}

}  // namespace hh
