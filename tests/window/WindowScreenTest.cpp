// The windowed game on a real (virtual) display: what a person sees in screenshots, and taps
// and holds that go through the window's own event queue. Run under Xvfb with Mesa's software
// renderer (CTest's window.screens); skipped where no display can be opened.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "app/GameApp.h"
#include "app/ShowMe.h"
#include "app/TempDir.h"
#include "app/window/WindowFocus.h"
#include "app/window/WindowedGame.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "flow/LevelOutcome.h"
#include "flow/PlayerSettings.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "kits/FollowCamera.h"
#include "missions/TruckRescue.h"
#include "missions/TruckZones.h"
#include "render/AdOverlay.h"
#include "render/AudioMixer.h"
#include "render/SceneRenderer.h"
#include "render/WidgetRenderer.h"
#include "render/Window.h"
#include "render/WindowInput.h"
#include "scene/Camera.h"
#include "scene/MeshRenderer.h"
#include "scene/SceneManager.h"
#include "scene/Sunlight.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/Widget.h"
#include "world/LevelLook.h"
#include "world/LevelTruck.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Rgba = PixelImage::Rgba;

// [SECTION] Picture checks

struct Box {
  int x0, y0, x1, y1;  // window pixels, x1 and y1 excluded
};

// Share of the box's pixels for which `match` holds.
double share(const PixelImage& image, Box box, const std::function<bool(Rgba)>& match) {
  long hits = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x, ++all)
      hits += match(image.at(x, y)) ? 1 : 0;
  }
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
}

std::function<bool(Rgba)> near(int r, int g, int b, int tolerance = 40) {
  return [=](Rgba p) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
  };
}

bool whiteish(Rgba p) {
  return p.r > 215 && p.g > 215 && p.b > 215;
}
bool reddish(Rgba p) {
  return p.r > 120 && p.g < 70 && p.b < 70;
}

// Share of pixels that differ clearly between two pictures of the same size.
double changed(const PixelImage& a, const PixelImage& b) {
  long differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      Rgba p = a.at(x, y), q = b.at(x, y);
      differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
    }
  }
  return static_cast<double>(differ) / (static_cast<double>(a.width()) * a.height());
}

// The box's mean of red, green and blue.
double brightness(const PixelImage& image, Box box) {
  double sum = 0;
  long all = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x, ++all) {
      Rgba p = image.at(x, y);
      sum += p.r + p.g + p.b;
    }
  }
  return all ? sum / (3.0 * static_cast<double>(all)) : 0;
}

// Distinct colours in a coarse sample of the picture: a blank frame has one.
int colours(const PixelImage& image) {
  std::set<int> seen;
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) {
      Rgba p = image.at(x, y);
      seen.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  }
  return static_cast<int>(seen.size());
}

// [SECTION] Fixture

class WindowScreen : public testing::Test {
 protected:
  void SetUp() override {
    if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  }
  void open(const std::string& gameData = HH_TEST_DATA_DIR "/window") {
    options.gameData = gameData;
    options.dataDir = saves.path();
    app = std::make_unique<GameApp>(options, saves.path());
    // Sharp pictures whatever the machine's load: the 3D view at full resolution.
    app->engine().prefs().setInt(PlayerSettings::kViewDetailKey, 100);
    game = std::make_unique<WindowedGame>(*app, options);
  }
  void TearDown() override {
    game.reset();
    app.reset();
  }
  json run(const json& command) {
    nlohmann::ordered_json response = game->driver().execute(command);
    EXPECT_TRUE(response["ok"].get<bool>()) << command.dump() << " -> " << response.dump();
    return json::parse(response.dump());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->pumpEvents();
      game->frame(1.0 / 60);
    }
  }
  void pointer(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(game->window().sdl());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    SDL_PushEvent(&e);
  }
  AudioSource& sounds() { return *app->engine().findPath("Sounds")->getComponent<AudioSource>(); }

  TempDir saves;
  Options options;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<WindowedGame> game;
};

// [SECTION] Screens

TEST_F(WindowScreen, MainMenuShowsItsPanelLabelsGaugeAndTheSceneBehind) {
  open();
  run({{"cmd", "boot"}});
  frames(2);
  PixelImage shot = game->capture();
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  EXPECT_GT(colours(shot), 8) << "not a blank frame";

  // The orange panel (20..420 x 50..670), away from its children.
  EXPECT_GT(share(shot, {30, 200, 410, 290}, near(255, 128, 0)), 0.95);
  EXPECT_GT(share(shot, {30, 590, 410, 660}, near(255, 128, 0)), 0.95);
  // The title's white letters on the orange (title rectangle 30..410 x 70..170).
  double title = share(shot, {30, 70, 410, 170}, whiteish);
  EXPECT_GT(title, 0.03) << "the title is drawn";
  EXPECT_LT(title, 0.6) << "as letters, not a white box";
  // The green play button (70..370 x 310..410) with its white label.
  EXPECT_GT(share(shot, {72, 312, 100, 408}, near(26, 179, 51)), 0.9);
  EXPECT_GT(share(shot, {120, 320, 320, 400}, whiteish), 0.05) << "the button's label is drawn";
  // The button that is not interactable is drawn dimmed, not in its own colour.
  EXPECT_LT(share(shot, {75, 495, 365, 565}, near(153, 153, 230, 15)), 0.05);
  EXPECT_GT(share(shot, {75, 495, 365, 565}, near(115, 115, 145, 25)), 0.9);
  // The gauge (860..1260 x 640..680) is yellow up to its fill amount of one half.
  EXPECT_GT(share(shot, {865, 645, 1055, 675}, near(255, 255, 0)), 0.95);
  EXPECT_LT(share(shot, {1065, 645, 1255, 675}, near(255, 255, 0)), 0.05);
  // Drawn from the deeper camera: a blue sky, not the other camera's magenta.
  EXPECT_GT(share(shot, {700, 0, 1280, 40}, [](Rgba p) { return p.b > p.r + 40; }), 0.95);
  EXPECT_EQ(share(shot, {420, 0, 1280, 600}, near(255, 0, 255, 30)), 0.0);
  // The red crate stands on the ground to the right of the camera's view.
  EXPECT_GT(share(shot, {820, 340, 960, 440}, reddish), 0.15);
  EXPECT_GT(share(shot, {450, 560, 800, 620}, [](Rgba p) { return p.g > p.b + 20; }), 0.9)
      << "ground below the horizon";
}

TEST_F(WindowScreen, ColoursChangedAtRunTimeShowInTheNextFrame) {
  open();
  run({{"cmd", "boot"}});
  frames(1);
  run({{"cmd", "set"},
       {"path", "Crate"},
       {"component", "MeshRenderer"},
       {"field", "color"},
       {"value", {0.1, 0.2, 0.95, 1}}});
  run({{"cmd", "set"},
       {"path", "Canvas/Gauge"},
       {"component", "Image"},
       {"field", "fillAmount"},
       {"value", 1}});
  frames(1);
  PixelImage shot = game->capture();
  EXPECT_LT(share(shot, {820, 340, 960, 440}, reddish), 0.01);
  EXPECT_GT(share(shot, {820, 340, 960, 440}, [](Rgba p) { return p.b > p.r + 60; }), 0.15);
  EXPECT_GT(share(shot, {865, 645, 1255, 675}, near(255, 255, 0)), 0.95);
}

TEST_F(WindowScreen, FieldShowsShapesRichTextAndALoadingBar) {
  open();
  run({{"cmd", "boot"}});
  run({{"cmd", "load"}, {"scene", "Field"}});
  frames(1);
  PixelImage shot = game->capture();
  EXPECT_GT(colours(shot), 12);
  // The mission bar (190..1090 x 10..90): dark, with white and yellow (the coloured word) text.
  Box bar{190, 10, 1090, 90};
  EXPECT_GT(share(shot, bar, whiteish), 0.02);
  EXPECT_GT(share(shot, bar, [](Rgba p) { return p.r > 200 && p.g > 160 && p.b < 90; }), 0.003);
  EXPECT_GT(share(shot, {192, 12, 230, 30}, [](Rgba p) { return p.r + p.g + p.b < 360; }), 0.9);
  // The loading bar (340..940 x 665..695) is green over its first quarter.
  EXPECT_GT(share(shot, {350, 672, 480, 688}, [](Rgba p) { return p.g > p.r + 60; }), 0.9);
  EXPECT_LT(share(shot, {560, 672, 930, 688}, [](Rgba p) { return p.g > p.r + 60; }), 0.05);
  // Every shape is on screen, each in its own colour.
  EXPECT_GT(share(shot, {0, 150, 640, 600}, reddish), 0.01) << "box";
  EXPECT_GT(share(shot, {300, 150, 980, 600},
                  [](Rgba p) {
                    return p.r > 170 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12;
                  }),
            0.005)
      << "sphere";
  EXPECT_GT(share(shot, {500, 150, 1000, 600}, [](Rgba p) { return p.b > p.r + 80; }), 0.005)
      << "capsule";
  EXPECT_GT(
      share(shot, {700, 150, 1280, 600}, [](Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; }),
      0.005)
      << "cylinder";
}

// [SECTION] Input through the window's events

TEST_F(WindowScreen, ATapOnAButtonReachesItsBinding) {
  open();
  run({{"cmd", "boot"}});
  frames(1);
  run({{"cmd", "tap"}, {"path", "Canvas/Panel/Play"}});
  EXPECT_EQ(sounds().oneShotCount(), 1);
  EXPECT_EQ(sounds().lastOneShot(), "click");
  // On the label inside the button: the button still takes it.
  run({{"cmd", "tap"}, {"x", 230}, {"y", 365}});
  EXPECT_EQ(sounds().oneShotCount(), 2);
  // A button that is not interactable, and the bare panel: nothing runs.
  run({{"cmd", "tap"}, {"path", "Canvas/Panel/Locked"}});
  run({{"cmd", "tap"}, {"x", 220}, {"y", 640}});
  EXPECT_EQ(sounds().oneShotCount(), 2);
  EXPECT_EQ(sounds().lastOneShot(), "click");
}

TEST_F(WindowScreen, HoldingAPedalRunsPressUntilRelease) {
  open();
  run({{"cmd", "boot"}});
  frames(1);
  // The pedal: 1120..1240 x 460..580.
  pointer(1180, 520, true);
  frames(3);
  EXPECT_TRUE(sounds().isPlaying()) << "held: the press binding ran";
  EXPECT_EQ(app->engine().input().touchCount(), 1);
  PixelImage held = game->capture();
  EXPECT_GT(share(held, {1130, 470, 1230, 570}, near(20, 38, 172, 25)), 0.9)
      << "a held button is drawn darker";
  EXPECT_GT(game->mixer().voiceCount(), 0) << "the engine hum sounds";
  pointer(1180, 520, false);
  frames(2);
  EXPECT_FALSE(sounds().isPlaying());
  EXPECT_EQ(app->engine().input().touchCount(), 0);
  EXPECT_EQ(game->mixer().voiceCount(), 0);
}

TEST_F(WindowScreen, KeysReachTheGameAsKeysAndAxes) {
  open();
  run({{"cmd", "boot"}});
  frames(1);
  auto key = [this](SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(game->window().sdl());
    e.key.keysym.sym = k;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  };
  Input& input = app->engine().input();
  key(SDLK_d, true);
  key(SDLK_UP, true);
  frames(1);
  EXPECT_TRUE(input.keyDown("D"));
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
  key(SDLK_a, true);
  frames(1);
  EXPECT_TRUE(input.key("D"));
  EXPECT_FALSE(input.keyDown("D"));
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0) << "A and D together cancel";
  key(SDLK_a, false);
  key(SDLK_d, false);
  key(SDLK_UP, false);
  frames(1);
  EXPECT_FALSE(input.key("D"));
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
}

// [SECTION] The game's own screens

class WindowScreenGame : public WindowScreen {
 protected:
  // The element's rectangle as drawn last, its inner left strip (clear of a centred label) in
  // its panel colour, and, with `label`, light letters in its middle.
  void expectDrawn(const PixelImage& shot, const std::string& path, bool label) {
    GameObject* o = app->engine().findPath(path);
    ASSERT_NE(o, nullptr) << path;
    const UiNode* node = game->layout().find(*o);
    ASSERT_NE(node, nullptr) << path << " is not on screen";
    UiRect r = node->rect;
    Color c = o->getComponent<Widget>()->background;
    auto x = [&](float f) { return static_cast<int>(r.x + r.w * f); };
    auto y = [&](float f) { return static_cast<int>(r.y + r.h * f); };
    EXPECT_GT(share(shot, {x(0.03f), y(0.25f), x(0.12f), y(0.75f)},
                    near(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                         static_cast<int>(c.b * 255), 30)),
              0.9)
        << path << "'s panel colour";
    if (label) {
      EXPECT_GT(share(shot, {x(0.2f), y(0.2f), x(0.8f), y(0.8f)}, whiteish), 0.02)
          << path << "'s label";
    }
  }
  void until(const std::string& path) {
    run({{"cmd", "until"}, {"path", path}, {"active", true}, {"timeout", 30}});
    run({{"cmd", "wait"}, {"seconds", 1}});
  }
};

TEST_F(WindowScreenGame, SplashMenuModeScreenAndLevelPanelThroughTaps) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "boot"}});
  frames(2);
  PixelImage splash = game->capture();
  EXPECT_GT(colours(splash), 4);
  expectDrawn(splash, "Canvas/PrivacyPanel/Agree", true);

  run({{"cmd", "tap"}, {"path", "Canvas/PrivacyPanel/Agree"}});
  until("Canvas/Play");
  ASSERT_EQ(app->engine().scenes().activeSceneName(), "MainMenu");
  PixelImage menu = game->capture();
  EXPECT_GT(colours(menu), 8);
  expectDrawn(menu, "Canvas/Play", true);
  expectDrawn(menu, "Canvas/Spin", true);

  // The play button, tapped through the window's events, leads to the mode screen.
  run({{"cmd", "tap"}, {"path", "Canvas/Play"}});
  until("Canvas/ModeScreen/M1");
  ASSERT_EQ(app->engine().scenes().activeSceneName(), "LevelSelection");
  // The mode screen puts an interstitial up; it covers the window until a tap closes it.
  run({{"cmd", "wait"}, {"seconds", 1}});
  ASSERT_TRUE(app->adNetwork().screen().fullScreen) << "the mode screen's interstitial";
  PixelImage ad = game->capture();
  EXPECT_GT(share(ad, {100, 100, 1180, 620}, near(245, 245, 235, 20)), 0.8)
      << "the full-screen ad covers the window";
  run({{"cmd", "tap"}, {"x", 640}, {"y", 360}});
  frames(2);
  EXPECT_FALSE(app->adNetwork().screen().fullScreen) << "a tap closes it";
  PixelImage modes = game->capture();
  expectDrawn(modes, "Canvas/ModeScreen/M1", true);
  expectDrawn(modes, "Canvas/ModeScreen/Back", true);

  run({{"cmd", "tap"}, {"path", "Canvas/ModeScreen/M1"}});
  until("Canvas/HorsePanel");
  PixelImage panel = game->capture();
  expectDrawn(panel, "Canvas/HorsePanel/Modes", true);
  expectDrawn(panel, "Canvas/HorsePanel/QuickPlay", true);
}

TEST_F(WindowScreenGame, ALevelInPlayShowsTheWorldTheTruckAndItsControls) {
  open(HH_GAME_DATA_DIR);
  // Horse level 6 hands the truck to the player at once (the tourist-camp drive).
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 6}}}});
  run({{"cmd", "load"}, {"scene", "Gameplay"}});
  run({{"cmd", "wait"}, {"seconds", 4.5}});  // the level's loading panel hides itself
  Transform& truck = app->engine().findPath("Truck")->transform();
  Vec3 start = truck.position();
  run({{"cmd", "key"}, {"key", "W"}, {"hold", true}});
  run({{"cmd", "wait"}, {"seconds", 2}});
  PixelImage shot = game->capture();
  EXPECT_GT(colours(shot), 20) << "a world, not a panel";
  EXPECT_GT(share(shot, {760, 88, 1100, 100}, near(150, 195, 240, 60)), 0.5) << "sky at the top";
  EXPECT_GT(share(shot, {560, 250, 720, 400}, near(199, 31, 26, 50)), 0.05)
      << "the red cab of the truck ahead of the camera";
  expectDrawn(shot, "Canvas/HUD/Controls/Drive/Throttle", true);
  expectDrawn(shot, "Canvas/HUD/PauseButton", true);
  EXPECT_GT((truck.position() - start).length(), 5) << "the held key drives the truck";
}

// Go held with the mouse drives the truck as the key does; laid on its side, R or the pad's Y
// puts it back on its wheels.
TEST_F(WindowScreenGame, GoHeldWithTheMouseDrivesAndRAndThePadsYRescue) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 6}}}});
  run({{"cmd", "load"}, {"scene", "Gameplay"}});
  run({{"cmd", "wait"}, {"seconds", 4.5}});
  Transform& truck = app->engine().findPath("Truck")->transform();
  Vec3 start = truck.position();
  const UiNode* go =
      game->refreshLayout().find(*app->engine().findPath("Canvas/HUD/Controls/Drive/Throttle"));
  ASSERT_NE(go, nullptr);
  pointer(go->rect.centerX(), go->rect.centerY(), true);
  frames(90);
  pointer(go->rect.centerX(), go->rect.centerY(), false);
  frames(60);
  EXPECT_GT((truck.position() - start).length(), 5) << "Go held with the mouse drives";
  auto* rescue = app->engine().findPath("GameFlow")->getComponent<TruckRescue>();
  for (const char* how : {"key", "pad"}) {
    Vec3 p = truck.position();
    truck.setPosition({p.x, 1.2f, p.z});
    truck.setRotation(Quat::euler({0, 0, 90}));
    frames(10);
    int before = rescue->rescues();
    if (std::string(how) == "key") {
      run({{"cmd", "press"}, {"key", "R"}});
    } else {
      run({{"cmd", "pad"}, {"button", "y"}});
    }
    frames(30);
    EXPECT_EQ(rescue->rescues(), before + 1) << how;
    EXPECT_GT(truck.up().y, 0.95f) << how;
    truck.setPosition(truck.position() + Vec3{0, 0, 3});  // driven on: the next one counts
    frames(30);
  }
}

// Each mode's first level in play, as a player sees it after a second of holding W: a world with
// sky, the truck or the led animal in view (the picture changes where it stands when its meshes
// are switched off, and comes back when they return), and the HUD's pause button, timer and a
// control. The pictures stay beside the test (first-level-MODE.png) for a person to look at.
TEST_F(WindowScreenGame, EachModesFirstLevelShowsItsWorldItsHeroAndTheHud) {
  open(HH_GAME_DATA_DIR);
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    const char* mode = WalkthroughRoute::modeName(static_cast<int>(m));
    SCOPED_TRACE(mode);
    json keys = {{"PP", 1}, {kModes[m].levelKey, 1}};
    for (const ModeKeys& row : kModes)
      keys[row.modeKey] = &row == &kModes[m] ? 1 : 0;
    run({{"cmd", "prefs"}, {"set", keys}});
    run({{"cmd", "load"}, {"scene", "Gameplay"}});
    run({{"cmd", "wait"}, {"seconds", 4.5}});  // the level's loading panel hides itself
    run({{"cmd", "key"}, {"key", "W"}, {"hold", true}});
    run({{"cmd", "wait"}, {"seconds", 1}});
    run({{"cmd", "key"}, {"key", "W"}, {"hold", false}});
    Engine& engine = app->engine();
    engine.setTimeScale(0);  // the world holds still while the pictures are compared
    frames(2);
    PixelImage shot = game->capture();
    shot.writePng(std::string("first-level-") + mode + ".png");
    EXPECT_GT(colours(shot), 20) << "a world, not a panel";
    EXPECT_GT(share(shot, {0, 2, 1280, 20}, near(150, 195, 240, 60)), 0.5) << "sky at the top";

    const Camera* camera = SceneRenderer::activeCamera(engine);
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->gameObject().getComponent<FollowCamera>();
    GameObject* hero = follow ? follow->target.get() : nullptr;
    ASSERT_NE(hero, nullptr) << camera->gameObject().path() << " follows nothing";
    std::vector<MeshRenderer*> meshes;
    std::vector<GameObject*> todo{hero};
    while (!todo.empty()) {
      GameObject* o = todo.back();
      todo.pop_back();
      for (MeshRenderer* r : o->getComponents<MeshRenderer>())
        meshes.push_back(r);
      todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
    for (MeshRenderer* r : meshes)
      r->setEnabled(false);
    frames(1);
    PixelImage without = game->capture();
    for (MeshRenderer* r : meshes)
      r->setEnabled(true);
    frames(1);
    PixelImage again = game->capture();
    double gone = changed(shot, without), back = changed(shot, again);
    EXPECT_GT(gone, 0.001) << hero->path() << " is in view";
    EXPECT_LT(back, gone / 4) << "the change is " << hero->path() << ", nothing else";

    expectDrawn(shot, "Canvas/HUD/PauseButton", true);
    EXPECT_NE(game->layout().find(*engine.findPath("Canvas/HUD/Timer")), nullptr) << "the timer";
    EXPECT_FALSE(engine.findPath("Canvas/HUD/CoinCount")->getComponent<Text>()->text.empty())
        << "the coin counter shows a number";
    Button* control = nullptr;
    std::vector<GameObject*> controls{engine.findPath("Canvas/HUD/Controls")};
    while (!controls.empty() && !control) {
      GameObject* o = controls.back();
      controls.pop_back();
      Button* b = o->getComponent<Button>();
      if (b && o->activeInHierarchy() && game->layout().find(*o)) control = b;
      controls.insert(controls.end(), o->children().begin(), o->children().end());
    }
    ASSERT_NE(control, nullptr) << "a control on screen";
    expectDrawn(shot, control->gameObject().path(), false);
    engine.setTimeScale(1);
  }
}

// A won level's success panel as the player sees it: its three stars lit in gold and its result
// line; the picture stays beside the test (results.png) for a person to look at.
TEST_F(WindowScreenGame, AWonLevelsSuccessPanelShowsItsStars) {
  open(HH_GAME_DATA_DIR);
  Engine& engine = app->engine();
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 2}, {"HUnlockLevels", 2}}}});
  run({{"cmd", "load"}, {"scene", "Gameplay"}});
  run({{"cmd", "wait"}, {"seconds", 6}});
  // As the level's last zone wins it: the completion is earned, its panel shows 5 s later.
  LevelOutcome::instance.get()->earnCompletion();
  run({{"cmd", "wait"}, {"seconds", 5}});
  static_cast<TruckZones*>(LevelTruck::last.get())->lvl_complete();
  run({{"cmd", "until"}, {"path", "Canvas/SuccessPanel/Next"}, {"active", true}, {"timeout", 10}});
  run({{"cmd", "wait"}, {"seconds", 1.5}});
  PixelImage shot = game->capture();
  shot.writePng("results.png");
  for (const char* star : {"Star1", "Star2", "Star3"})
    expectDrawn(shot, std::string("Canvas/SuccessPanel/Stars/") + star + "/Won", false);
  EXPECT_EQ(engine.findPath("Canvas/SuccessPanel/Score")
                ->getComponent<Text>()
                ->text.rfind("3 stars   Time ", 0),
            0u);
  expectDrawn(shot, "Canvas/SuccessPanel/Next", true);
}

// Each time of day and weather a level is played in, as a player sees it once the level's cover
// has lifted: the sky at the top in the look's colour, rain streaks falling only in the rain, and
// less light on the ground under clouds and rain than in the sun. The pictures stay beside the
// test (look-TIME-WEATHER.png) for a person to look at.
TEST_F(WindowScreenGame, EachLookOfALevelShowsItsSkyItsLightAndItsRain) {
  open(HH_GAME_DATA_DIR);
  Engine& engine = app->engine();
  struct Case {
    std::size_t mode;
    int level;
    const char* look;  // the level's LevelLook
  };
  // Hitch levels: the truck's camera looks along the road to the horizon.
  const Case cases[] = {{kSheep, 2, "morning-clear"},
                        {kHorse, 2, "noon-clear"},
                        {kCamel, 2, "dusk-clear"},
                        {kTiger, 2, "noon-overcast"},
                        {kDog, 2, "dusk-rain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    json keys = {{"PP", 1}, {kModes[c.mode].levelKey, c.level}};
    for (const ModeKeys& row : kModes)
      keys[row.modeKey] = &row == &kModes[c.mode] ? 1 : 0;
    run({{"cmd", "prefs"}, {"set", keys}});
    run({{"cmd", "load"}, {"scene", "Gameplay"}});
    run({{"cmd", "wait"}, {"seconds", 4.5}});
    engine.setTimeScale(0);  // the world holds still while the picture is taken
    frames(2);
    PixelImage shot = game->capture();
    shot.writePng(std::string("look-") + c.look + ".png");
    const Sunlight* sun = engine.findPath("Weather")->getComponent<Sunlight>();
    ASSERT_TRUE(sun->enabled());
    auto byte = [](float f) { return static_cast<int>(f * 255); };
    EXPECT_GT(share(shot, {0, 2, 1280, 14},
                    near(byte(sun->skyTop.r), byte(sun->skyTop.g), byte(sun->skyTop.b), 30)),
              0.25)
        << "the look's sky at the top";
    bool rain = std::string(c.look).ends_with("rain");
    int particles = game->sceneRenderer().drawnParticles();
    if (!rain) {
      EXPECT_LT(particles, 60) << "no rain";
    } else {
      EXPECT_GT(particles, 100) << "rain falls round the camera";
      // The same view in a clear noon's light: the ground is brighter than in the rain.
      Sunlight& light = *engine.findPath("Weather")->getComponent<Sunlight>();
      LevelLook::light(LevelLook::TimeOfDay::Noon, LevelLook::Weather::Clear, light);
      frames(1);
      EXPECT_GT(brightness(game->capture(), {0, 400, 1280, 560}),
                brightness(shot, {0, 400, 1280, 560}) * 1.25);
    }
    engine.setTimeScale(1);
  }
}

// The guide on a hitch level and the mini-map in its corner, as a player sees them at the start
// of horse level 2, and the controls screen, rebound by the keyboard; the pictures stay beside
// the test (guide-and-map.png, controls.png) for a person to look at.
TEST_F(WindowScreenGame, TheGuideTheMiniMapAndTheControlsScreenAreDrawnAndPlayed) {
  open(HH_GAME_DATA_DIR);
  Engine& engine = app->engine();
  auto level2 = [&] {
    run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 2}}}});
    run({{"cmd", "load"}, {"scene", "Gameplay"}});
    run({{"cmd", "wait"}, {"seconds", 4.5}});
    engine.setTimeScale(0);  // the world holds still while the pictures are compared
    frames(2);
  };
  level2();
  PixelImage shot = game->capture();
  shot.writePng("guide-and-map.png");
  GameObject& guide = *engine.findPath("Guide");
  guide.setActive(false);
  frames(1);
  EXPECT_GT(changed(shot, game->capture()), 0.0005) << "the line on the ground is in view";
  guide.setActive(true);
  const UiNode* map = game->layout().find(*engine.findPath("Canvas/HUD/MiniMap"));
  ASSERT_NE(map, nullptr);
  UiRect r = map->rect;
  auto box = [](float x0, float y0, float x1, float y1) {
    return Box{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
               static_cast<int>(y1)};
  };
  EXPECT_GT(share(shot, box(r.centerX() - 8, r.centerY() - 8, r.centerX() + 8, r.centerY() + 8),
                  whiteish),
            0.08)
      << "the player's pointer in the map's middle";
  EXPECT_GT(
      share(shot, box(r.x + 2, r.y + 2, r.x + r.w - 2, r.y + r.h - 2), near(140, 140, 148, 20)),
      0.02)
      << "the road";
  EXPECT_GT(
      share(shot, box(r.x + 2, r.y + 2, r.x + r.w - 2, r.y + r.h - 2), near(255, 217, 25, 30)),
      0.001)
      << "the goal";
  engine.setTimeScale(1);

  // The settings hide it.
  run({{"cmd", "prefs"}, {"set", {{PlayerSettings::kMiniMapKey, 1}}}});
  level2();
  EXPECT_EQ(game->layout().find(*engine.findPath("Canvas/HUD/MiniMap")), nullptr);
  engine.setTimeScale(1);

  // The controls screen, and a key rebound from the keyboard: the key goes into the slot and
  // nowhere else (the screen stays open).
  run({{"cmd", "load"}, {"scene", "MainMenu"}});
  frames(2);
  run({{"cmd", "tap"}, {"path", "Canvas/Settings"}});
  run({{"cmd", "tap"}, {"path", "Canvas/SettingsScreen/ControlsButton"}});
  const std::string controls = "Canvas/SettingsScreen/ControlsScreen";
  frames(2);
  PixelImage screen = game->capture();
  screen.writePng("controls.png");
  expectDrawn(screen, controls + "/ForwardKey1", true);
  expectDrawn(screen, controls + "/RescuePad1", true);
  run({{"cmd", "tap"}, {"path", controls + "/ForwardKey1"}});
  run({{"cmd", "press"}, {"key", "I"}});
  frames(2);
  EXPECT_EQ(engine.prefs().getString("KeyForward"), "I");
  EXPECT_EQ(engine.findPath(controls + "/ForwardKey1")->getComponent<Text>()->text, "I");
  EXPECT_TRUE(engine.findPath(controls)->activeInHierarchy());
  run({{"cmd", "tap"}, {"path", controls + "/RescuePad1"}});
  run({{"cmd", "pad"}, {"button", "leftshoulder"}});
  frames(2);
  EXPECT_EQ(engine.prefs().getString("PadRescue"), "leftshoulder");
  EXPECT_TRUE(engine.findPath(controls)->activeInHierarchy()) << "the pad button went nowhere else";
}

// Fault mended: the window never told the game that it went to the background, so app-open
// ads never appeared; and their age ran on the clamped frame clock, not on the wall clock.
TEST_F(WindowScreenGame, MinimisingAndRestoringTheWindowBringsTheAppOpenAd) {
  AdmobAdsManager::resetStatics();  // a fresh process: no interstitial of an earlier test pending
  open(HH_GAME_DATA_DIR);
  ASSERT_TRUE(app->engine().app().wallClock()) << "interactive play measures on the wall clock";
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}}}});
  run({{"cmd", "boot"}});
  until("Canvas/Play");
  auto* manager = AdmobAdsManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->appopenLoaded);
  EXPECT_NEAR(manager->AppOpenAdloadTime, hh::systemWallClock(), 60);
  frames(5);  // the window's own first events (shown, focus) come through first
  EXPECT_TRUE(app->engine().app().foreground());
  EXPECT_FALSE(app->adNetwork().screen().fullScreen);
  auto windowEvent = [this](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(game->window().sdl());
    e.window.event = what;
    SDL_PushEvent(&e);
    frames(2);
  };
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_FALSE(app->engine().app().foreground());
  EXPECT_FALSE(app->adNetwork().screen().fullScreen);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(app->engine().app().foreground());
  ASSERT_TRUE(app->adNetwork().screen().fullScreen) << "the app-open ad on the return";
  EXPECT_EQ(app->adNetwork().screen().fullScreen->format, AdFormat::AppOpen);
}

// [SECTION] Keys and pad alone, the banner's band, panels, locks, settings

class WindowScreenPlay : public WindowScreenGame {
 protected:
  void key(const char* name, bool shift = false) {
    run({{"cmd", "press"}, {"key", name}, {"shift", shift}});
  }
  void pad(const char* button) { run({{"cmd", "pad"}, {"button", button}}); }
  std::string focused() {
    Button* b = game->input().focus().focused();
    return b ? b->gameObject().path() : "-";
  }
  // A fresh start played to the mode screen with `confirm` alone (Enter, or the pad's A):
  // accept the privacy policy, play, close the mode screen's interstitial.
  void playToTheModeScreen(const std::function<void()>& confirm) {
    open(HH_GAME_DATA_DIR);
    run({{"cmd", "boot"}});
    until("Canvas/PrivacyPanel");
    EXPECT_EQ(focused(), "Canvas/PrivacyPanel/Agree");
    confirm();
    EXPECT_EQ(app->engine().prefs().getInt("PP"), 1) << "the policy is accepted";
    until("Canvas/Play");
    EXPECT_EQ(focused(), "Canvas/Play");
    confirm();
    until("Canvas/ModeScreen/M1");
    run({{"cmd", "wait"}, {"seconds", 1}});
    ASSERT_TRUE(app->adNetwork().screen().fullScreen) << "the mode screen's interstitial";
    confirm();
    frames(2);
    EXPECT_FALSE(app->adNetwork().screen().fullScreen) << "the keys close a full-screen ad";
    EXPECT_EQ(app->engine().scenes().activeSceneName(), "LevelSelection");
    EXPECT_EQ(focused(), "Canvas/ModeScreen/M1");
  }
  // The focus ring's yellow just outside the focused button.
  double ringShare(const PixelImage& shot) {
    UiRect r = game->input().focus().focusRect();
    Box above{static_cast<int>(r.x + r.w * 0.3f), static_cast<int>(r.y) - 8,
              static_cast<int>(r.x + r.w * 0.7f), static_cast<int>(r.y) - 1};
    return share(shot, above, [](Rgba p) { return p.r > 200 && p.g > 180 && p.b < 120; });
  }
  std::string hint() {
    GameObject* popup = app->engine().findPath("Canvas/LockHint/CloseHint");
    if (!popup->activeInHierarchy()) return "";
    return popup->child(0)->getComponent<Text>()->text;
  }
};

TEST_F(WindowScreenPlay, AFreshStartPlaysToTheModeScreenWithTheKeyboardAlone) {
  playToTheModeScreen([this] { key("Return"); });
  EXPECT_GT(ringShare(game->capture()), 0.4) << "the focus is shown";
  key("Right");
  EXPECT_EQ(focused(), "Canvas/ModeScreen/M2/Lock");
  key("Return");
  EXPECT_EQ(hint(), "Finish all six horse levels to open the camels.") << "a lock says why";
  key("Escape");
  EXPECT_EQ(hint(), "") << "Escape closes the message first";
  key("Tab", true);
  EXPECT_EQ(focused(), "Canvas/ModeScreen/M1");
  key("Return");
  until("Canvas/HorsePanel");
  EXPECT_EQ(focused(), "Canvas/HorsePanel/Levels/Level1") << "the panel in front has the focus";
  key("Escape");
  frames(2);
  EXPECT_FALSE(app->engine().findPath("Canvas/HorsePanel")->activeInHierarchy());
  EXPECT_EQ(focused(), "Canvas/ModeScreen/M1") << "back where the panel was opened";
  key("Escape");
  until("Canvas/Play");
  key("Escape");
  EXPECT_TRUE(app->engine().findPath("Canvas/ExitPanel")->activeInHierarchy())
      << "Escape on the main menu asks to leave";
  EXPECT_EQ(focused(), "Canvas/ExitPanel/No");
  key("Escape");
  EXPECT_FALSE(app->engine().findPath("Canvas/ExitPanel")->activeInHierarchy());
  EXPECT_FALSE(app->engine().app().quitRequested());
}

TEST_F(WindowScreenPlay, AFreshStartPlaysToTheModeScreenWithAGamepadAlone) {
  playToTheModeScreen([this] { pad("a"); });
  pad("dpright");
  pad("dpright");
  EXPECT_EQ(focused(), "Canvas/ModeScreen/M3/Lock");
  pad("a");
  EXPECT_EQ(hint(), "Finish the five camel levels to open the tigers.");
  pad("b");
  EXPECT_EQ(hint(), "");
  pad("dpdown");
  EXPECT_EQ(focused(), "Canvas/ModeScreen/M6/Lock");
  pad("dpleft");
  EXPECT_EQ(focused(), "Canvas/ModeScreen/M5");
  pad("a");
  until("Canvas/DogPanel");
  pad("dpright");
  pad("a");
  EXPECT_EQ(hint(), "Finish level 1 to open level 2.") << "a locked level says why";
  pad("b");
  pad("b");
  frames(2);
  EXPECT_FALSE(app->engine().findPath("Canvas/DogPanel")->activeInHierarchy());
  pad("b");
  until("Canvas/Play");
  EXPECT_EQ(app->engine().scenes().activeSceneName(), "MainMenu");
}

// The faults found playing the main menu with the keys: Down from x2 went past Play; Left from
// the sound switch jumped to the window size; coming back from the spin wheel landed on Play;
// the reward message left the focus on the button behind it, so Enter asked for another video.
TEST_F(WindowScreenPlay, TheMainMenuSettingsSpinAndRewardMessageKeepTheFocusWhereItBelongs) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}}}});
  run({{"cmd", "boot"}});
  run({{"cmd", "load"}, {"scene", "MainMenu"}});
  until("Canvas/Play");
  auto focusOn = [this](const std::string& path) {
    for (int i = 0; i < 20 && focused() != path; ++i)
      key("Tab");
    ASSERT_EQ(focused(), path);
  };
  focusOn("Canvas/CoinBar/Double");
  key("Down");
  EXPECT_EQ(focused(), "Canvas/Play");

  focusOn("Canvas/Settings");
  key("Return");
  frames(2);
  focusOn("Canvas/SettingsScreen/SoundSwitch");
  key("Left");
  EXPECT_EQ(focused(), "Canvas/SettingsScreen/SoundSwitch") << "nothing to its left";
  key("Escape");
  frames(2);

  focusOn("Canvas/Spin");
  key("Return");
  until("Canvas/Back");
  ASSERT_EQ(app->engine().scenes().activeSceneName(), "SpinWheel");
  for (int i = 0; i < 3 && app->engine().scenes().activeSceneName() == "SpinWheel"; ++i) {
    key("Escape");  // its message first, then the way back
    run({{"cmd", "wait"}, {"seconds", 2}});
  }
  until("Canvas/Play");
  EXPECT_EQ(focused(), "Canvas/Spin") << "back on the button that left";

  focusOn("Canvas/FreeVideo");
  key("Return");
  run({{"cmd", "until"},
       {"path", "AdsManager/RewardCanvas/RewardLoadingPanel"},
       {"active", false},
       {"timeout", 10}});
  frames(2);
  run({{"cmd", "ads"}, {"act", "reward"}});
  run({{"cmd", "ads"}, {"act", "close"}});
  frames(2);
  ASSERT_TRUE(app->engine().findPath("AdsManager/RewardCanvas/MessagePanel")->activeInHierarchy());
  EXPECT_EQ(focused(), "AdsManager/RewardCanvas/MessagePanel/Close");
  key("Return");
  frames(2);
  EXPECT_FALSE(app->engine().findPath("AdsManager/RewardCanvas/MessagePanel")->activeInHierarchy());
  EXPECT_FALSE(
      app->engine().findPath("AdsManager/RewardCanvas/RewardLoadingPanel")->activeInHierarchy())
      << "Enter closed the message and asked for no other video";
}

// Fault mended: the pause panel opened with the focus on its largest button, Show me, so Escape
// then Enter played the level by the bot and restarted it, the player's run lost.
TEST_F(WindowScreenPlay, ThePausePanelOpensOnResumeForTheKeysAndThePad) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 6}, {"HUnlockLevels", 6}}}});
  run({{"cmd", "load"}, {"scene", "Gameplay"}});
  until("Canvas/HUD/Controls/Drive");
  struct Way {
    const char* name;
    std::function<void()> pause, confirm;
  };
  const Way ways[] = {{"keys", [this] { key("Escape"); }, [this] { key("Return"); }},
                      {"pad", [this] { pad("start"); }, [this] { pad("a"); }}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    w.pause();
    ASSERT_TRUE(app->engine().findPath("Canvas/PausePanel")->activeInHierarchy());
    EXPECT_EQ(focused(), "Canvas/PausePanel/Resume");
    w.confirm();
    frames(2);
    EXPECT_FALSE(app->engine().findPath("Canvas/PausePanel")->activeInHierarchy());
    EXPECT_FALSE(game->showMe().playing());
    EXPECT_FLOAT_EQ(app->engine().timeScale(), 1);
  }
}

// Fault mended: Escape or the pad's Start under the "Get ready" cover paused the level with the
// pause panel drawn behind the cover, so the player saw a frozen cover and nothing to press.
TEST_F(WindowScreenPlay, ThePausePanelOpensAboveTheGetReadyCoverForMouseKeysAndPad) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 2}, {"HUnlockLevels", 2}}}});
  Engine& engine = app->engine();
  auto resumeAt = [&](const char* how) {
    const UiNode* node = game->layout().find(*engine.findPath("Canvas/PausePanel/Resume"));
    ASSERT_NE(node, nullptr) << how;
    run({{"cmd", "tap"}, {"x", node->rect.centerX()}, {"y", node->rect.centerY()}});
  };
  struct Way {
    const char* name;
    std::function<void()> pause, resume;
  };
  const Way ways[] = {{"keys", [&] { key("Escape"); }, [&] { key("Return"); }},
                      {"pad", [&] { pad("start"); }, [&] { pad("a"); }},
                      {"mouse", [&] { key("Escape"); }, [&] { resumeAt("mouse"); }}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    run({{"cmd", "load"}, {"scene", "Gameplay"}});
    frames(2);
    ASSERT_TRUE(engine.findPath("Canvas/LevelLoading")->activeInHierarchy());
    w.pause();
    frames(1);
    ASSERT_TRUE(engine.findPath("Canvas/LevelLoading")->activeInHierarchy()) << "still covered";
    ASSERT_TRUE(engine.findPath("Canvas/PausePanel")->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    PixelImage shot = game->capture();
    shot.writePng(std::string("paused-under-cover-") + w.name + ".png");
    expectDrawn(shot, "Canvas/PausePanel/Resume", true);
    EXPECT_EQ(focused(), "Canvas/PausePanel/Resume");
    w.resume();
    frames(2);
    EXPECT_FALSE(engine.findPath("Canvas/PausePanel")->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
  }
}

// Fault mended: the controls screen opened with the focus on Steering (its first largest
// button), so the Enter or A that opened it, pressed again, changed the steering at once.
TEST_F(WindowScreenPlay, TheControlsScreenOpensOnBackAndBackChangesNothing) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}}}});
  run({{"cmd", "boot"}});
  run({{"cmd", "load"}, {"scene", "MainMenu"}});
  frames(2);
  Engine& engine = app->engine();
  const std::string settings = "Canvas/SettingsScreen";
  const std::string controls = settings + "/ControlsScreen";
  struct Way {
    const char* name;
    std::function<void()> confirm;
  };
  const Way ways[] = {{"keys", [&] { key("Return"); }}, {"pad", [&] { pad("a"); }}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    run({{"cmd", "tap"}, {"path", "Canvas/Settings"}});
    ASSERT_TRUE(engine.findPath(settings)->activeInHierarchy());
    for (int i = 0; i < 40 && focused() != settings + "/ControlsButton"; ++i)
      key("Tab");
    ASSERT_EQ(focused(), settings + "/ControlsButton");
    w.confirm();
    frames(1);
    ASSERT_TRUE(engine.findPath(controls)->activeInHierarchy());
    EXPECT_EQ(focused(), controls + "/Close");
    w.confirm();
    frames(1);
    EXPECT_FALSE(engine.findPath(controls)->activeInHierarchy());
    EXPECT_EQ(engine.prefs().getInt(PlayerSettings::kSteeringKey), 0) << "the steering unchanged";
    EXPECT_EQ(focused(), settings + "/ControlsButton") << "back where it was opened";
    run({{"cmd", "tap"}, {"path", settings + "/Close"}});
  }
}

// Fault mended: the pause panel's Resume and Home stood out over the panel's left and right
// edges.
TEST_F(WindowScreenPlay, TheLevelsPanelsHoldTheirButtonsWithinTheirEdges) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 2}, {"HUnlockLevels", 2}}}});
  run({{"cmd", "load"}, {"scene", "Gameplay"}});
  frames(2);
  Engine& engine = app->engine();
  for (const char* name : {"PausePanel", "FailPanel", "SuccessPanel", "TimeUpPanel"}) {
    SCOPED_TRACE(name);
    GameObject& panel = *engine.findPath(std::string("Canvas/") + name);
    panel.setActive(true);
    const UiLayout& layout = game->refreshLayout();
    const UiNode* outer = layout.find(panel);
    ASSERT_NE(outer, nullptr);
    const UiRect& p = outer->rect;
    int buttons = 0;
    for (const UiNode& n : layout.nodes()) {
      if (!n.object->getComponent<Button>() || !n.object->activeInHierarchy() ||
          n.object->path().rfind(panel.path() + "/", 0) != 0)
        continue;
      ++buttons;
      const UiRect& r = n.rect;
      EXPECT_TRUE(r.x >= p.x && r.y >= p.y && r.x + r.w <= p.x + p.w && r.y + r.h <= p.y + p.h)
          << n.object->path() << " stands out of its panel";
    }
    EXPECT_GE(buttons, 2);
    panel.setActive(false);
  }
}

TEST_F(WindowScreenPlay, TheConsentFormTakesTheKeysWithItsFocusShown) {
  open(HH_GAME_DATA_DIR);
  app->consent().configure({{"result", "required"}, {"form", true}, {"answer", "wait"}});
  run({{"cmd", "boot"}});
  for (int i = 0; i < 600 && !app->consent().formOnScreen(); ++i)
    frames(1);
  ASSERT_TRUE(app->consent().formOnScreen()) << "over the privacy panel";
  auto ringAround = [this](std::size_t choice) {
    UiRect c = WidgetRenderer::choiceRect(choice, 2, 1280, 720, game->layout().scale());
    PixelImage shot = game->capture();
    return share(shot,
                 {static_cast<int>(c.x + c.w * 0.3f), static_cast<int>(c.y) - 8,
                  static_cast<int>(c.x + c.w * 0.7f), static_cast<int>(c.y) - 1},
                 [](Rgba p) { return p.r > 200 && p.g > 180 && p.b < 120; });
  };
  EXPECT_GT(ringAround(0), 0.4) << "Agree is where the keys start";
  EXPECT_LT(ringAround(1), 0.05);
  key("Right");
  EXPECT_GT(ringAround(1), 0.4);
  key("Return");
  EXPECT_FALSE(app->consent().formOnScreen()) << "Enter takes the focused answer";
  EXPECT_FALSE(app->consent().personalizedAdsAllowed()) << "the answer was Decline";
  EXPECT_EQ(app->engine().prefs().getInt("PP"), 0) << "the key went to the form alone";
}

TEST_F(WindowScreenPlay, TheBannerIsClearOfEveryTitleAndControlAtEverySize) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}, {"MHorse", 1}, {"HLevel", 1}}}});
  run({{"cmd", "boot"}});
  run({{"cmd", "wait"}, {"seconds", 2}});  // the ads start up
  auto check = [this](const std::string& where) {
    ASSERT_TRUE(game->refreshLayout().nodes().size() > 2) << where;
    const float sizes[][2] = {{1280, 720}, {1024, 768}, {2560, 1080}, {800, 600}, {1080, 1350}};
    for (const auto& s : sizes) {
      UiLayout layout = game->layoutAt(s[0], s[1]);
      UiRect banner = WidgetRenderer::adRect(AdOverlay::Kind::Banner, s[0], s[1], layout.scale());
      for (const UiNode& n : layout.nodes()) {
        if (n.screen) continue;  // backgrounds and screen-sized panels reach every edge
        EXPECT_GE(n.rect.y, banner.y + banner.h - 0.5f)
            << where << " at " << s[0] << "x" << s[1] << ": " << n.object->path();
      }
    }
    // As the window draws it: the banner on top, the title's letters below it.
    ASSERT_TRUE(app->adNetwork().screen().banners.size() == 1) << where << ": a banner shows";
    PixelImage shot = game->capture();
    UiRect band =
        WidgetRenderer::adRect(AdOverlay::Kind::Banner, 1280, 720, game->layout().scale());
    EXPECT_GT(share(shot, {static_cast<int>(band.x) + 4, 4, static_cast<int>(band.x) + 40, 12},
                    near(245, 245, 235, 20)),
              0.9)
        << where << ": the banner is drawn";
  };
  run({{"cmd", "load"}, {"scene", "MainMenu"}});
  run({{"cmd", "wait"}, {"seconds", 1.5}});
  check("main menu");
  run({{"cmd", "click"}, {"path", "Canvas/Settings"}});
  check("settings");
  run({{"cmd", "load"}, {"scene", "LevelSelection"}});
  run({{"cmd", "wait"}, {"seconds", 1.5}});
  run({{"cmd", "ads"}, {"act", "close"}});
  check("mode screen");
  run({{"cmd", "click"}, {"path", "Canvas/ModeScreen/M1"}});
  check("horse panel");
  run({{"cmd", "load"}, {"scene", "SpinWheel"}});
  run({{"cmd", "wait"}, {"seconds", 1.5}});
  run({{"cmd", "click"}, {"path", "Canvas/InfoPanel/Close"}});
  run({{"cmd", "wait"}, {"seconds", 1}});
  check("spin screen");
  run({{"cmd", "load"}, {"scene", "Gameplay"}});
  run({{"cmd", "wait"}, {"seconds", 5}});
  check("level in play");
}

TEST_F(WindowScreenPlay, ALevelPanelHidesTheModeScreenBehindIt) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}}}});
  run({{"cmd", "boot"}});
  run({{"cmd", "load"}, {"scene", "LevelSelection"}});
  frames(2);
  // Where the mode screen draws its tiles, title and buttons.
  std::vector<UiRect> behind;
  for (const char* path :
       {"Canvas/ModeScreen/M1", "Canvas/ModeScreen/M5", "Canvas/ModeScreen/Title",
        "Canvas/ModeScreen/Spin", "Canvas/ModeScreen/Back"}) {
    behind.push_back(game->refreshLayout().find(*app->engine().findPath(path))->rect);
  }
  run({{"cmd", "click"}, {"path", "Canvas/ModeScreen/M1"}});
  frames(1);
  PixelImage shot = game->capture();
  // Every pixel there that no element of the panel covers shows the panel's own colour.
  GameObject* horse = app->engine().findPath("Canvas/HorsePanel");
  Color c = horse->getComponent<Widget>()->background;
  auto panel = near(static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                    static_cast<int>(c.b * 255 + 0.5f), 2);
  long checked = 0, leaks = 0;
  for (const UiRect& r : behind) {
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2) {
        bool covered = false;
        for (const UiNode& n : game->layout().nodes()) {
          const Widget* w = n.object->getComponent<Widget>();
          bool draws = (w && w->background.a > 0) || n.object->getComponent<Text>() ||
                       n.object->getComponent<Button>();
          bool inPanel = n.object->path().rfind(horse->path() + "/", 0) == 0;
          draws = draws && inPanel;
          covered =
              covered || (draws && !n.screen && n.rect.x - 8 <= x && x <= n.rect.x + n.rect.w + 8 &&
                          n.rect.y - 8 <= y && y <= n.rect.y + n.rect.h + 8);
        }
        if (covered) continue;
        ++checked;
        leaks += panel(shot.at(x, y)) ? 0 : 1;
      }
    }
  }
  EXPECT_GT(checked, 2000);
  EXPECT_EQ(leaks, 0) << "nothing of the mode screen shows through the panel";
}

TEST_F(WindowScreenPlay, TheSettingsScreenSavesAndAppliesEveryChoice) {
  open(HH_GAME_DATA_DIR);
  run({{"cmd", "prefs"}, {"set", {{"PP", 1}}}});
  run({{"cmd", "boot"}});
  run({{"cmd", "load"}, {"scene", "MainMenu"}});
  frames(2);
  run({{"cmd", "tap"}, {"path", "Canvas/Settings"}});
  ASSERT_TRUE(app->engine().findPath("Canvas/SettingsScreen")->activeInHierarchy());
  auto tap = [this](const char* control) {
    run({{"cmd", "tap"}, {"path", std::string("Canvas/SettingsScreen/") + control}});
  };
  auto label = [this](const char* path) {
    return app->engine()
        .findPath(std::string("Canvas/SettingsScreen/") + path)
        ->getComponent<Text>()
        ->text;
  };
  Preferences& prefs = app->engine().prefs();
  tap("SoundSwitch");
  EXPECT_EQ(prefs.getInt(PlayerSettings::kSoundKey), 1);
  EXPECT_EQ(label("SoundSwitch"), "Off");
  EXPECT_TRUE(game->mixer().muted());
  tap("SoundSwitch");
  EXPECT_FALSE(game->mixer().muted());
  tap("SoundDown");
  tap("SoundDown");
  EXPECT_EQ(prefs.getInt(PlayerSettings::kSoundVolumeKey), 8);
  EXPECT_FLOAT_EQ(game->mixer().soundVolume(), 0.8f);
  tap("MusicDown");
  EXPECT_FLOAT_EQ(game->mixer().musicVolume(), 0.9f);
  tap("MusicSwitch");
  EXPECT_EQ(prefs.getInt(PlayerSettings::kMusicKey), 1) << "the engine sound's switch, as before";
  EXPECT_FLOAT_EQ(game->mixer().musicVolume(), 0.0f);
  for (const char* shown : {"Relaxed: More time", "Relaxed: No clock", "Relaxed: Off"}) {
    tap("RelaxedSwitch");
    EXPECT_EQ(label("RelaxedSwitch"), shown);
  }
  EXPECT_EQ(prefs.getInt("Relaxed"), 0) << "round to the game as it is set";
  tap("RelaxedSwitch");
  EXPECT_EQ(prefs.getInt("Relaxed"), 1);
  tap("Smaller");
  EXPECT_EQ(label("Size"), "1024 x 576");
  frames(2);
  EXPECT_EQ(game->window().width(), 1024);
  EXPECT_EQ(game->window().height(), 576);
  tap("FullscreenSwitch");
  frames(2);
  EXPECT_TRUE(game->window().fullscreen());
  tap("FullscreenSwitch");
  frames(2);
  EXPECT_FALSE(game->window().fullscreen());
  EXPECT_EQ(game->window().width(), 1024) << "back to the size it had: the picture is whole";
  EXPECT_EQ(game->window().height(), 576);
  EXPECT_EQ(game->capture().width(), game->window().drawableWidth());
  EXPECT_EQ(label("DetailStep"), "100 %");
  tap("DetailStep");
  EXPECT_EQ(label("DetailStep"), "75 %");
  frames(1);
  EXPECT_FLOAT_EQ(game->viewScale().scale(), 0.75f) << "the 3D view drawn at three quarters";
  EXPECT_GT(colours(game->capture()), 8);
  tap("DetailStep");
  tap("DetailStep");
  EXPECT_EQ(label("DetailStep"), "Auto");
  EXPECT_EQ(prefs.getInt(PlayerSettings::kViewDetailKey), 0);
  tap("DetailStep");
  EXPECT_EQ(label("DetailStep"), "100 %");
  key("Escape");
  EXPECT_FALSE(app->engine().findPath("Canvas/SettingsScreen")->activeInHierarchy())
      << "Escape goes back to the menu";
  EXPECT_EQ(prefs.getInt(PlayerSettings::kWidthKey), 1024);
  EXPECT_EQ(prefs.getInt(PlayerSettings::kFullscreenKey), 0);
}

// [SECTION] The command line

struct ProcessRun {
  int status;
  std::string out;  // standard output, then standard error
  std::string err;
};

// Runs the game's binary with `environment` (e.g. "DISPLAY=:77") and `arguments`.
ProcessRun herdhaul(const std::string& environment, const std::string& arguments) {
  std::string errFile =
      (fs::temp_directory_path() / ("hh_err_" + std::to_string(getpid()))).string();
  std::string command = "env " + environment + " " + HH_HERDHAUL_BINARY + " " + arguments + " 2>" +
                        errFile + " </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ProcessRun r{-1, "", ""};
  if (!pipe) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    r.out += buffer;
  r.status = WEXITSTATUS(pclose(pipe));
  std::ifstream err(errFile);
  r.err.assign(std::istreambuf_iterator<char>(err), {});
  fs::remove(errFile);
  return r;
}

TEST_F(WindowScreen, ScreenshotFlagRunsAutoplayAndWritesThePicture) {
  std::string png = saves.path() + "/shot.png";
  ProcessRun r =
      herdhaul("", "--game-data " HH_TEST_DATA_DIR "/window --screenshot " + png +
                       " --after 0.5 --autoplay '{\"cmd\":\"tap\",\"path\":\"Canvas/Panel/Play\"}'"
                       " --autoplay '{\"cmd\":\"get\",\"path\":\"Sounds\",\"component\":"
                       "\"AudioSource\",\"field\":\"oneShotCount\"}'");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\"value\":1"), std::string::npos) << r.out;
  PixelImage shot = PixelImage::readPng(png);
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  EXPECT_GT(share(shot, {30, 200, 410, 290}, near(255, 128, 0)), 0.95);
}

TEST_F(WindowScreen, WalkthroughPlaysInTheWindowAtNormalSpeed) {
  std::string command = std::string(HH_HERDHAUL_BINARY) +
                        " --walkthrough horse:1 --game-data " HH_TEST_DATA_DIR
                        "/walkthrough --data-dir " +
                        saves.path() + " 2>/dev/null";
  auto started = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    out += buffer;
  int status = pclose(pipe);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_EQ(out.rfind("horse 1  won ", 0), 0u) << out;
  // The level alone takes 11.9 s of game time; on the real clock the whole run cannot be shorter.
  EXPECT_GT(seconds, 11.9) << "played on the real clock, for a person to watch";
}

TEST_F(WindowScreen, ADisplayOrDriverThatFailsIsAClearErrorNeverAnInvisibleGame) {
  std::string shot = " --screenshot " + saves.path() + "/x.png --after 0";
  struct Case {
    const char* environment;
    std::string arguments;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"-u WAYLAND_DISPLAY DISPLAY=:77", "", 69, "the display DISPLAY=\":77\" cannot be opened"},
      {"-u WAYLAND_DISPLAY DISPLAY=:77", shot, 69, "cannot be opened"},
      {"-u WAYLAND_DISPLAY -u DISPLAY", shot, 69, "--screenshot needs the window"},
      // Mesa's switches for a driver that cannot give a context, and for an old OpenGL.
      {"LIBGL_ALWAYS_INDIRECT=1", shot, 69, "the graphics driver cannot make an OpenGL context"},
      {"MESA_GL_VERSION_OVERRIDE=2.1", shot, 69,
       "offers OpenGL 2.1 Mesa 22.3.6, and Herd & Haul needs OpenGL 3.3"},
  };
  for (const Case& c : cases) {
    ProcessRun r = herdhaul(c.environment, c.arguments);
    EXPECT_EQ(r.status, c.status) << c.environment << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.environment << ": " << r.err;
    EXPECT_EQ(r.err.find("X Error of failed request"), std::string::npos) << r.err;
    if (std::string(c.environment).find("DISPLAY") == std::string::npos) {
      EXPECT_EQ(r.err.find("no display"), std::string::npos) << "the display is there: " << r.err;
    }
    EXPECT_EQ(r.out.find("demo"), std::string::npos) << "no game where nobody sees it";
  }
}

TEST_F(WindowScreen, TheGameKeepsTheTerminalQuietAndItsLogInTheSavesFolder) {
  // Without a forced audio driver, so a machine without a sound card says so too (to the log).
  // With the real sound system's threads, LeakSanitizer's exit check has crashed in its own
  // tracer; leaks are checked in every other run of the game, so this one goes without.
  ProcessRun quiet = herdhaul(
      "-u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0",
      "--data-dir " + saves.path() + " --screenshot " + saves.path() + "/first.png --after 0");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "") << "the SDK stand-ins' lines go to the log";
  std::ifstream file(saves.path() + "/herdhaul.log");
  std::string log((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(log.find("start-up: first frame drawn"), std::string::npos) << log;
  EXPECT_NE(log.find("GG >> "), std::string::npos) << "the ad manager's lines: " << log;
  PixelImage first = PixelImage::readPng(saves.path() + "/first.png");
  EXPECT_EQ(first.width(), 1280) << "--after 0 writes the first frame";

  ProcessRun verbose = herdhaul("", "--verbose --data-dir " + saves.path() + " --screenshot " +
                                        saves.path() + "/first.png --after 0");
  EXPECT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.err.find("start-up: first frame drawn"), std::string::npos) << verbose.err;
  ProcessRun version = herdhaul("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("herdhaul " HH_VERSION "\n", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("game data: "), std::string::npos) << version.out;
}

}  // namespace
}  // namespace hh
