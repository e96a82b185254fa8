#pragma once
// The game process as both front-ends share it: the saves folder, the engine with its
// services, the game data checked at start-up, and boot.

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "core/Engine.h"
#include "physics/PhysicsWorld.h"
#include "services/AdNetwork.h"
#include "services/AnalyticsService.h"
#include "services/ConsentService.h"

namespace hh {

class SandboxPreferences;

class GameApp {
 public:
  // Opens the saves in `saveDir` and reads the game data (--game-data, else the one found by
  // GameDataSearch). Throws DataError when the game data (build list, a scene or a prefab) is
  // malformed or cannot be found.
  GameApp(const Options& options, const std::string& saveDir);
  ~GameApp();

  Engine& engine() { return *engine_; }
  PhysicsWorld& physics() { return *physics_; }
  AnalyticsService& analytics() { return *analytics_; }
  ConsentService& consent() { return *consent_; }
  AdNetwork& adNetwork() { return *adNetwork_; }
  const std::string& saveDir() const { return saveDir_; }
  // The engine's store, switchable to keep the writes of a demonstration to itself.
  SandboxPreferences& store() { return *store_; }

  // Loads build index 0 as a fresh process would. Throws DataError.
  void boot();
  bool booted() const { return booted_; }

  // The game data folder `options` name, or the one found by GameDataSearch. Throws DataError
  // when none is found.
  static std::string gameData(const Options& options);
  const std::string& gameDataDir() const { return gameData_; }

 private:
  std::string saveDir_;
  std::string gameData_;
  SandboxPreferences* store_ = nullptr;  // owned by the engine
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<ConsentService> consent_;  // before the ad network: its answers come first
  std::unique_ptr<AdNetwork> adNetwork_;
  bool booted_ = false;
};

}  // namespace hh
