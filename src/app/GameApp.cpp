#include "app/GameApp.h"

#include <filesystem>
#include <iostream>

#include "app/GameDataSearch.h"
#include "core/ControlBindings.h"
#include "core/SandboxPreferences.h"
#include "flow/StoredProgressCheck.h"
#include "scene/JsonText.h"
#include "scene/SceneManager.h"
#include "scene/Settings.h"
#include "scene/Translations.h"
#include "services/PreferencesFile.h"

namespace hh {

void registerGameTypes();

std::string GameApp::gameData(const Options& options) {
  if (!options.gameData.empty()) return options.gameData;
  GameDataSearch search = GameDataSearch::forThisProcess();
  if (search.found.empty()) throw DataError(search.failure());
  return search.found;
}

GameApp::GameApp(const Options& options, const std::string& saveDir)
    : saveDir_(saveDir), gameData_(gameData(options)) {
  registerGameTypes();
  std::filesystem::create_directories(saveDir_);
  auto store =
      std::make_unique<SandboxPreferences>(openSqlitePreferences(saveDir_ + "/prefs.sqlite"));
  store_ = store.get();
  engine_ = std::make_unique<Engine>(std::move(store));
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  analytics_ = std::make_unique<AnalyticsService>(*engine_, saveDir_ + "/analytics.sqlite");
  Settings::global().load(gameData_ + "/settings.json");
  // A broken language table costs that language (or that text) only; the game plays on.
  for (const std::string& problem : Translations::global().load(gameData_))
    std::cerr << "herdhaul: " << problem << "\n";
  consent_ = std::make_unique<ConsentService>(*engine_, Settings::global());
  adNetwork_ = std::make_unique<AdNetwork>(*engine_, Settings::global());
  engine_->scenes().setDataDir(gameData_);
  engine_->scenes().validateAll();
  mendStoredProgress(engine_->prefs(), levelCounts(*engine_));
}

GameApp::~GameApp() {
  // Objects go first, while the physics world and the services they talk to still exist.
  engine_->destroyAll();
  adNetwork_.reset();
  consent_.reset();
  analytics_.reset();
  physics_.reset();
  engine_.reset();
}

void GameApp::boot() {
  // The controls as the player bound them (a damaged binding reads as its default).
  engine_->input().setBindings(ControlBindings::read(engine_->prefs()));
  engine_->scenes().loadNow(0);
  booted_ = true;
}

}  // namespace hh
