#pragma once
// A fresh install of the game in a temporary saves folder of its own, booted on the fixed clock
// as `herdhaul --headless` boots it; the folder goes with it.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"

namespace hh {

class FreshInstall {
 public:
  FreshInstall() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hh-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) saves_ = pattern;
    Options options;
    options.gameData = HH_GAME_DATA_DIR;
    app_ = std::make_unique<GameApp>(options, saves_);
    app_->boot();
  }
  ~FreshInstall() {
    app_.reset();
    std::filesystem::remove_all(saves_);
  }
  FreshInstall(const FreshInstall&) = delete;
  FreshInstall& operator=(const FreshInstall&) = delete;
  GameApp& app() { return *app_; }

 private:
  std::string saves_;
  std::unique_ptr<GameApp> app_;
};

}  // namespace hh
