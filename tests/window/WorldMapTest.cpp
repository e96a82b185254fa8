// The map of the world: the "Gameplay" scene seen from straight above the land's middle, north
// up, with every level's start (a disc) and goal (a square) marked in its mode's colour and
// joined by a bar. The picture stays beside the test (world-map.png) for a person to look at; a
// copy is kept in tests/window/. The test checks that every level starts and ends on the land,
// inside its edge, and that each mark is drawn where it stands.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/TempDir.h"
#include "app/window/WindowedGame.h"
#include "core/Engine.h"
#include "flow/PlayerSettings.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "render/PixelImage.h"
#include "render/Window.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

using json = nlohmann::json;

constexpr int kSide = 960;          // the picture is square
constexpr float kHalfView = 410;    // metres from the middle to the picture's edge
constexpr float kLandEdge = 396;    // the edge's fence stands 400 m out; its wall 4 m deep
constexpr float kMarkHeight = 12;   // the marks float above the roofs
constexpr float kTan30 = 0.57735f;  // the camera's 60° view, half of it

// The roots of the modes, in the rows of kModes, and each mode's colour on the map.
struct ModeLook {
  const char* root;
  Color colour;
};
constexpr ModeLook kLooks[] = {
    {"Modes/HorseMode", {0.95f, 0.45f, 0.1f, 1}},  {"Modes/LionMode", {0.55f, 0.3f, 0.15f, 1}},
    {"Modes/SheepMode", {0.95f, 0.95f, 0.95f, 1}}, {"Modes/CowMode", {0.95f, 0.85f, 0.2f, 1}},
    {"Modes/DeerMode", {0.85f, 0.1f, 0.75f, 1}},   {"Modes/DogMode", {0.1f, 0.2f, 0.85f, 1}},
};

struct Mark {
  int mode, level;
  Vec3 start, goal;
};

// Where a target of a route step stands.
std::optional<Vec3> pointOf(const RouteStep& s) {
  if (s.toPoint) return s.toPoint;
  if (GameObject* o = s.toObject.get()) return o->transform().position();
  return std::nullopt;
}

// A level's start: where the first thing its route moves stands (the led animal, or the truck
// at the level's start point); its goal: where the route's last move goes.
std::optional<Mark> markOf(Engine& engine, int mode, int level) {
  WalkthroughRoute* route = WalkthroughRoute::botRoute(engine, mode, level);
  GameObject* levels = engine.findPath(std::string(kLooks[mode].root) + "/Levels");
  GameObject* levelObject = levels ? levels->child(static_cast<std::size_t>(level - 1)) : nullptr;
  if (!route || !levelObject) return std::nullopt;
  std::optional<Vec3> start, goal;
  for (const RouteStep& s : route->steps) {
    bool moves = s.action == RouteStep::Action::Drive || s.action == RouteStep::Action::Walk;
    if (!moves) continue;
    if (!start) {
      if (GameObject* body = s.body.get()) {
        start = body->transform().position();
      } else if (GameObject* first = levelObject->child(0)) {
        start = first->transform().position();
      }
    }
    if (auto p = pointOf(s)) goal = p;
  }
  if (!start || !goal) return std::nullopt;
  return Mark{mode, level, *start, *goal};
}

json colourOf(Color c) {
  return {c.r, c.g, c.b};
}

json marksScene(const std::vector<Mark>& marks) {
  json objects = json::array();
  objects.push_back({{"name", "MapCamera"},
                     {"position", {0, kHalfView / kTan30, 0}},
                     {"rotation", {90, 0, 0}},
                     {"components",
                      {{{"type", "Camera"},
                        {"depth", 100},
                        {"fogDistance", 100000},
                        {"nearClip", kHalfView / kTan30 - 60},
                        {"clearColor", {0.45, 0.65, 0.9}}}}}});
  for (const Mark& m : marks) {
    std::string name = std::string(kModes[m.mode].modeKey) + std::to_string(m.level);
    json colour = colourOf(kLooks[m.mode].colour);
    Vec3 d = m.goal - m.start;
    float length = std::sqrt(d.x * d.x + d.z * d.z);
    float yaw = std::atan2(d.x, d.z) * 57.2957795f;
    objects.push_back(
        {{"name", name + "Way"},
         {"position", {(m.start.x + m.goal.x) / 2, kMarkHeight - 0.5f, (m.start.z + m.goal.z) / 2}},
         {"rotation", {0, yaw, 0}},
         {"scale", {1.5, 0.2, length}},
         {"components", {{{"type", "MeshRenderer"}, {"shape", "box"}, {"color", colour}}}}});
    objects.push_back(
        {{"name", name + "Start"},
         {"position", {m.start.x, kMarkHeight, m.start.z}},
         {"scale", {9, 0.2, 9}},
         {"components", {{{"type", "MeshRenderer"}, {"shape", "cylinder"}, {"color", colour}}}}});
    objects.push_back(
        {{"name", name + "Goal"},
         {"position", {m.goal.x, kMarkHeight, m.goal.z}},
         {"scale", {8, 0.4, 8}},
         {"components", {{{"type", "MeshRenderer"}, {"shape", "box"}, {"color", colour}}}}});
  }
  return {{"objects", objects}};
}

// The picture's pixel where a mark over a point of the land shows (north up, east right): the
// camera looks down from its height, so a mark floating above the ground shows further out from
// the middle than the point under it, by the camera's height over its height above the mark.
std::pair<int, int> pixelOf(Vec3 p) {
  constexpr float kCameraHeight = kHalfView / kTan30;
  float scale = (kSide / 2.0f) / kHalfView * kCameraHeight / (kCameraHeight - kMarkHeight);
  return {static_cast<int>(std::lround(kSide / 2.0f + p.x * scale)),
          static_cast<int>(std::lround(kSide / 2.0f - p.z * scale))};
}

TEST(WindowScreenMap, EveryLevelStartsAndEndsOnTheLandAndIsMarkedOnTheMap) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  TempDir saves;
  Options options;
  options.gameData = HH_GAME_DATA_DIR;
  options.dataDir = saves.path();
  options.width = options.height = kSide;
  options.sizeSet = true;
  GameApp app(options, saves.path());
  app.engine().prefs().setInt(PlayerSettings::kViewDetailKey, 100);
  WindowedGame game(app, options);
  Engine& engine = app.engine();
  engine.scenes().loadScene("Gameplay");
  game.frame(1.0 / 60);
  ASSERT_EQ(engine.scenes().activeSceneName(), "Gameplay");

  std::vector<Mark> marks;
  auto counts = levelCounts(engine);
  for (int mode = 0; mode < static_cast<int>(kModes.size()); ++mode) {
    for (int level = 1; level <= counts[mode]; ++level) {
      SCOPED_TRACE(std::string(kModes[mode].modeKey) + " " + std::to_string(level));
      std::optional<Mark> m = markOf(engine, mode, level);
      ASSERT_TRUE(m) << "the level's route moves nothing";
      for (Vec3 p : {m->start, m->goal}) {
        EXPECT_LT(std::abs(p.x), kLandEdge) << "off the land, east or west";
        EXPECT_LT(std::abs(p.z), kLandEdge) << "off the land, north or south";
      }
      marks.push_back(*m);
    }
  }
  ASSERT_FALSE(marks.empty());

  if (GameObject* canvas = engine.findPath("Canvas")) canvas->setActive(false);
  // The land alone, then with the marks: each mark changes the picture where it stands.
  std::vector<GameObject*> camera = engine.scenes().addFromText(marksScene({}).dump(), "land.json");
  game.frame(1.0 / 60);
  PixelImage land = game.capture();
  for (GameObject* o : camera)
    engine.destroy(*o);
  game.frame(1.0 / 60);
  engine.scenes().addFromText(marksScene(marks).dump(), "map.json");
  game.frame(1.0 / 60);
  PixelImage shot = game.capture();
  ASSERT_EQ(shot.width(), kSide);
  ASSERT_EQ(shot.height(), kSide);
  shot.writePng("world-map.png");
  for (const Mark& m : marks) {
    SCOPED_TRACE(std::string(kModes[m.mode].modeKey) + " " + std::to_string(m.level));
    for (Vec3 at : {m.start, m.goal}) {
      auto [x, y] = pixelOf(at);
      PixelImage::Rgba p = shot.at(x, y), q = land.at(x, y);
      EXPECT_GT(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b), 30)
          << "no mark drawn above " << at.x << ", " << at.z;
    }
  }
}

}  // namespace
}  // namespace hh
