/*
 * Gives each play of a level its own game and store. levelsAsked turns a request into planned
 * levels, the LevelGame constructor boots a game on a seeded temporary store, and reach()
 * alternates walkthrough ticks with frames until the level's start. A fatal data error seen by
 * frame() is kept and stops later frames.
 */
#include "app/LevelGame.h"

#include <stdexcept>

#include "core/MemoryPreferences.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"

namespace hh {

std::optional<std::vector<PlannedLevel>> levelsAsked(std::string_view request,
                                                     const Options& options, std::string& why) {
  SceneLoader data(GameApp::gameData(options));
  const LevelCounts counts = levelCounts(data);
  if (auto problem = WalkthroughPlan::check(request, &counts)) {
    why = *problem;
    return std::nullopt;
  }
  // The plan is built against a store with each mode opened to its full count, so a mode of 12
  // levels gets 12 under its unlockKey.
  MemoryPreferences allOpen;
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    if (*kModes[m].unlockFlag) allOpen.setInt(kModes[m].unlockFlag, 1);
    allOpen.setInt(kModes[m].unlockKey, counts[m]);
  }
  return WalkthroughPlan::build(request, allOpen, counts);
}

std::unique_ptr<GameApp> LevelGame::open(const Options& options, const std::string& saves,
                                         PlannedLevel level) {
  if (saves.empty()) throw std::runtime_error("no temporary folder for the saves");
  auto app = std::make_unique<GameApp>(options, saves);
  const ModeKeys& mode = kModes[static_cast<std::size_t>(level.mode)];
  Preferences& prefs = app->engine().prefs();
  // The store is seeded before boot(). Level 1 writes no count; level 4 writes 4.
  if (*mode.unlockFlag) prefs.setInt(mode.unlockFlag, 1);
  if (level.level > 1) prefs.setInt(mode.unlockKey, level.level);
  app->boot();
  return app;
}

// Member order matters: saves_ is declared before app_, so the folder is there when open() runs
// and outlives the game.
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
