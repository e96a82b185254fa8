// The scene's haze on large surfaces: a field and a long road seen from 10 m up, straight along
// them. Each is a handful of triangles hundreds of metres across, yet at every distance the haze
// (in the sky's horizon colour) must hide as much of it as the rule says: 1 - exp(-(d / D)^2)
// for a point d metres away and the camera's fog distance D. A surface drawn as a few large
// triangles, its haze worked out at the corners only, would read hazy near the camera.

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

json surface(const char* shape, json position, json scale) {
  return {{"name", "Surface"},
          {"position", position},
          {"scale", scale},
          {"components",
           {{{"type", "MeshRenderer"}, {"shape", shape}, {"materials", {{0.36, 0.6, 0.3}}}}}}};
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
    double haze = (kSky[2] * 0.6 + 0.4) * 255;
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

}  // namespace
}  // namespace hh
