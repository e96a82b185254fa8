// The gallery: each of the game's models alone on a plain sky and ground, seen from as far as
// the game's cameras follow it (an animal or a person 8.4 m back and 5 m up, a vehicle 15 m back
// and 8 m up), from the front-left three-quarters. The pictures stay beside the test
// (model-NAME.png) for a person to look at; the test checks that each model is drawn, with
// colours of its own, and casts a shadow.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "render/PixelImage.h"
#include "render/Window.h"
#include "scene/MeshRenderer.h"
#include "window/ScenePicture.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Pictured {
  const char* model;
  float distance, height;  // the camera's, as the game's follow cameras keep them
};

constexpr Pictured kGallery[] = {
    {"horse", 8.36f, 4.99f},     {"camel", 8.36f, 4.99f},   {"tiger", 8.36f, 4.99f},
    {"goat", 8.36f, 4.99f},      {"sheep", 8.36f, 4.99f},   {"dog", 8.36f, 4.99f},
    {"bear", 8.36f, 4.99f},      {"handler", 8.36f, 4.99f}, {"farmer", 8.36f, 4.99f},
    {"policeman", 8.36f, 4.99f}, {"truck", 15, 8},          {"trailer", 15, 8},
    {"car_blue", 15, 8},
};

// The scene: a camera looking at the model's middle from the front-left, a wide ground.
json scene(const Pictured& p, bool withModel) {
  constexpr float kDeg = 57.2957795f;
  float yaw = -35;  // from the model, towards the camera: front-left
  float x = p.distance * std::sin(yaw / kDeg), z = p.distance * std::cos(yaw / kDeg);
  float lookAt = p.distance > 10 ? 0.4f : 0.8f;
  float pitch = std::atan2(p.height - lookAt, p.distance) * kDeg;
  json objects = json::array();
  objects.push_back({{"name", "GalleryCamera"},
                     {"position", {x, p.height, z}},
                     {"rotation", {pitch, yaw + 180, 0}},
                     {"components", {{{"type", "Camera"}, {"clearColor", {0.45, 0.65, 0.9}}}}}});
  objects.push_back(
      {{"name", "GalleryGround"},
       {"scale", {10, 1, 10}},
       {"components",
        {{{"type", "MeshRenderer"}, {"shape", "plane"}, {"materials", {{0.55, 0.7, 0.45}}}}}}});
  if (withModel) {
    // Vehicles' roots sit at their axles, 1.1 m (a trailer 1.15 m) above the ground.
    float up = p.distance > 10 ? (std::string(p.model) == "car_blue" ? 0.45f : 1.1f) : 0.0f;
    objects.push_back({{"name", "Subject"},
                       {"position", {0, up, 0}},
                       {"components", {{{"type", "MeshRenderer"}, {"model", p.model}}}}});
  }
  return {{"objects", objects}};
}

int colours(const PixelImage& image) {
  std::set<int> seen;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      PixelImage::Rgba p = image.at(x, y);
      seen.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  }
  return static_cast<int>(seen.size());
}

// Pixels that differ from the empty picture: brighter or hued (the model) and darker only (its
// shadow on the ground).
struct Difference {
  double model = 0, shadow = 0;
};
Difference difference(const PixelImage& shot, const PixelImage& empty) {
  long model = 0, shadow = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      PixelImage::Rgba p = shot.at(x, y), q = empty.at(x, y);
      int dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
      if (std::abs(dr) + std::abs(dg) + std::abs(db) <= 30) continue;
      // A shadow is the ground under the renderer's shadow tint (38 % of a dark blue-grey).
      auto shaded = [](int ground, int tint) { return ground * 62 / 100 + tint * 38 / 100; };
      bool darker = std::abs(p.r - shaded(q.r, 13)) < 14 && std::abs(p.g - shaded(q.g, 20)) < 14 &&
                    std::abs(p.b - shaded(q.b, 31)) < 14;
      (darker ? shadow : model) += 1;
    }
  }
  double all = static_cast<double>(shot.width()) * shot.height();
  return {static_cast<double>(model) / all, static_cast<double>(shadow) / all};
}

TEST(WindowScreenGallery, EveryModelAloneFromTheGamesCameraDistance) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  ScenePicture picture;
  for (const Pictured& p : kGallery) {
    SCOPED_TRACE(p.model);
    PixelImage empty = picture(scene(p, false));
    PixelImage shot = picture(scene(p, true));
    shot.writePng(std::string("model-") + p.model + ".png");
    Difference d = difference(shot, empty);
    EXPECT_GT(d.model, 0.0012) << "the model is drawn";
    EXPECT_LT(d.model, 0.5) << "and stands whole inside it";
    EXPECT_GT(d.shadow, 0.0003) << "its shadow lies on the ground";
    EXPECT_GT(colours(shot), colours(empty) + 6) << "colours of its own";
  }
}

}  // namespace
}  // namespace hh
