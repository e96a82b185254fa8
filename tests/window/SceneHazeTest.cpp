// The scene's haze on large surfaces: a field and a long road seen from 10 m up, straight along
// them. Each is a handful of triangles hundreds of metres across, yet at every distance the haze
// (in the sky's horizon colour) must hide as much of it as the rule says: 1 - exp(-(d / D)^2)
// for a point d metres away and the camera's fog distance D. A surface drawn as a few large
// triangles, its haze worked out at the corners only, would read hazy near the camera.
// Small things (worked out at their corners, the way a software renderer pays least for) fade by
// the same rule: a box far off is as hazy as the ground that far off.
// Past the edge of the land the renderer's own ground goes on to the horizon, also where the
// land is turned about the vertical (it lies round the land, not under it).

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "render/PixelImage.h"
#include "render/Window.h"
#include "window/ScenePicture.h"

namespace hh {
namespace {

using json = nlohmann::json;

constexpr float kHeight = 10, kFogDistance = 220, kFieldOfView = 60;
constexpr float kSky[3] = {0.45f, 0.65f, 0.9f};
// The blue of the haze (and of the horizon), 0-255: the sky's blue lightened as the renderer does.
constexpr double kHazeBlue = (kSky[2] * 0.6 + 0.4) * 255;

json scene(const json& surface) {
  json objects = json::array();
  objects.push_back({{"name", "HazeCamera"},
                     {"position", {0, kHeight, -390}},
                     {"components",
                      {{{"type", "Camera"},
                        {"clearColor", {kSky[0], kSky[1], kSky[2]}},
                        {"fieldOfView", kFieldOfView},
                        {"fogDistance", kFogDistance}}}}});
  objects.push_back(surface);
  return {{"objects", objects}};
}

json surface(const char* shape, json position, json scale, json colour = {0.36, 0.6, 0.3},
             json rotation = {0, 0, 0}) {
  return {{"name", "Surface"},
          {"position", position},
          {"rotation", rotation},
          {"scale", scale},
          {"components", {{{"type", "MeshRenderer"}, {"shape", shape}, {"materials", {colour}}}}}};
}

// The picture's row, at its centre, where the ground `ahead` metres on is seen.
int rowAhead(const PixelImage& shot, double ahead) {
  double tanHalf = std::tan(kFieldOfView / 2 * 3.14159265 / 180);
  return static_cast<int>(std::lround(shot.height() / 2.0 * (1 + kHeight / ahead / tanHalf)));
}

TEST(WindowScreenHaze, LargeSurfacesFadeIntoTheHazeAsTheDistanceSays) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  ScenePicture picture;
  struct Case {
    const char* what;
    json surface;
  };
  const Case cases[] = {
      {"an 800 m field", surface("plane", {0, 0, 0}, {80, 1, 80})},
      {"a road 40 m wide and 800 m long", surface("box", {0, -0.1, 0}, {40, 0.2, 800})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PixelImage shot = picture(scene(c.surface));
    int w = shot.width(), h = shot.height();
    // The blue channel parts the grass from the haze the most.
    double haze = kHazeBlue;
    double near = shot.at(w / 2, h - 1).b;  // 17 m away: next to no haze
    double tanHalf = std::tan(kFieldOfView / 2 * 3.14159265 / 180);
    for (double ahead : {60.0, 150.0, 220.0, 330.0}) {
      // The row where the centre of the picture meets the ground `ahead` metres on.
      double below = kHeight / ahead / tanHalf;  // of half the picture's height
      int row = static_cast<int>(std::lround(h / 2.0 * (1 + below)));
      double d = std::hypot(ahead, static_cast<double>(kHeight));
      double expected = 1 - std::exp(-(d / kFogDistance) * (d / kFogDistance));
      double seen = (shot.at(w / 2, row).b - near) / (haze - near);
      EXPECT_NEAR(seen, expected, 0.08) << ahead << " m ahead (row " << row << ")";
    }
  }
}

TEST(WindowScreenHaze, SmallThingsFadeByTheSameRule) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  ScenePicture picture;
  // A red box 3 m wide at eye height straight ahead: its face at the picture's centre. The blue
  // channel parts it from the haze; 15 m off it shows next to no haze (0.5 %).
  auto box = [&](double ahead) {
    PixelImage shot = picture(
        scene(surface("box", {0, kHeight, -390 + ahead + 1.5}, {3, 3, 3}, {0.9, 0.15, 0.1})));
    return static_cast<double>(shot.at(shot.width() / 2, shot.height() / 2).b);
  };
  double near = box(15), haze = kHazeBlue;
  for (double ahead : {80.0, 160.0, 260.0}) {
    double expected = 1 - std::exp(-(ahead / kFogDistance) * (ahead / kFogDistance));
    EXPECT_NEAR((box(ahead) - near) / (haze - near), expected, 0.06) << ahead << " m ahead";
  }
}

TEST(WindowScreenHaze, TheGroundGoesOnPastTheEdgeOfTheLand) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  ScenePicture picture;
  // A red land 100 m square whose middle lies 120 m ahead, as laid and turned by 30 degrees:
  // straight ahead it lies from 62 to 178 m on; nearer and farther only the renderer's ground.
  struct Case {
    const char* what;
    json rotation;
  };
  const Case cases[] = {{"a level land", {0, 0, 0}},
                        {"a land turned about the vertical", {0, 30, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PixelImage shot =
        picture(scene(surface("plane", {0, 0, -270}, {10, 1, 10}, {0.9, 0.15, 0.1}, c.rotation)));
    int x = shot.width() / 2;
    PixelImage::Rgba land = shot.at(x, rowAhead(shot, 120));
    EXPECT_GT(land.r, land.g + 25) << "the land shows, not a ground drawn over it";
    for (double ahead : {30.0, 230.0}) {
      PixelImage::Rgba ground = shot.at(x, rowAhead(shot, ahead));
      EXPECT_LT(ground.b, kHazeBlue - 8) << ahead << " m ahead: ground, not sky, below the horizon";
      EXPECT_GT(ground.g, ground.r) << ahead << " m ahead: the green ground";
    }
  }
}

}  // namespace
}  // namespace hh
