#pragma once
// A game in a window (fresh saves, the 3D view sharp whatever the load, or at the view detail
// given, in percent of the window's resolution) that takes pictures of scenes given as data: each
// picture adds the scene, draws a frame, reads it back and takes the scene away again. Construct it
// only where a display is available.

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameApp.h"
#include "app/TempDir.h"
#include "app/window/WindowedGame.h"
#include "core/Engine.h"
#include "flow/PlayerSettings.h"
#include "render/PixelImage.h"
#include "scene/SceneManager.h"

namespace hh {

class ScenePicture {
 public:
  explicit ScenePicture(int viewDetail = 100) : app_(options(saves_), saves_.path()) {
    app_.engine().prefs().setInt(PlayerSettings::kViewDetailKey, viewDetail);
    game_ = std::make_unique<WindowedGame>(app_, options(saves_));
  }

  PixelImage operator()(const nlohmann::json& scene) {
    Engine& engine = app_.engine();
    std::vector<GameObject*> roots = engine.scenes().addFromText(scene.dump(), "picture.json");
    game_->frame(1.0 / 60);
    PixelImage shot = game_->capture();
    for (GameObject* o : roots)
      engine.destroy(*o);
    game_->frame(1.0 / 60);
    return shot;
  }

 private:
  static Options options(const TempDir& saves) {
    Options o;
    o.gameData = HH_GAME_DATA_DIR;
    o.dataDir = saves.path();
    return o;
  }

  TempDir saves_;
  GameApp app_;
  std::unique_ptr<WindowedGame> game_;
};

}  // namespace hh
