// The 3D view's resolution follows the measured frame time: down when frames miss the budget,
// back up when they have room, never below the floor, a fixed choice holds, and a lower
// resolution that is not measured faster is given up. A view drawn at a lower resolution shows
// the same picture in blocks: each window pixel takes the view's pixel under its centre.

#include "render/ViewScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "render/PixelImage.h"
#include "render/SceneRenderer.h"
#include "render/Window.h"
#include "window/ScenePicture.h"

namespace hh {
namespace {

constexpr double kBudget = 1.0 / 60;

// Feeds `windows` full windows of frames of `seconds` each.
void feed(ViewScale& v, double seconds, int windows = 1) {
  for (int i = 0; i < windows * ViewScale::kWindow; ++i)
    v.noteFrame(seconds);
}

// Feeds `windows` windows of frames whose cost follows the view's scale as a renderer's would.
void play(ViewScale& v, const std::function<double(float)>& cost, int windows) {
  for (int w = 0; w < windows; ++w)
    feed(v, cost(v.scale()));
}

// A fixed part and a part per pixel shaded; `upscale` is what drawing below full size adds.
std::function<double(float)> renderer(double fixed, double pixels, double upscale = 0) {
  return [=](float s) { return fixed + pixels * s * s + (s < 0.999f ? upscale : 0); };
}

TEST(ViewScale, SlowFramesLowerTheResolutionToWhatMeetsTheBudget) {
  ViewScale v(kBudget);
  EXPECT_FLOAT_EQ(v.scale(), 1);
  feed(v, kBudget * 0.9);
  EXPECT_FLOAT_EQ(v.scale(), 1) << "inside the budget: stays sharp";
  // Twice too slow, all of it in the pixels: they must halve, the scale drop to ~0.67.
  play(v, renderer(0, kBudget * 2), 1);
  EXPECT_NEAR(v.scale(), 0.67f, 0.02f);
  play(v, renderer(0, kBudget * 2), 6);
  EXPECT_NEAR(v.scale(), 0.67f, 0.02f) << "it meets the budget there and stays";
  ViewScale hopeless(kBudget);
  play(hopeless, renderer(0, kBudget * 10), 8);
  EXPECT_FLOAT_EQ(hopeless.scale(), ViewScale::kMinimum) << "never below the floor";
}

// Where the upscale costs about what the pixels saved (a software renderer), the view goes
// back to full resolution and stays there however late the frames run; where the first drop
// paid and the next did not, it keeps the first.
TEST(ViewScale, ALowerResolutionThatIsNotMeasuredFasterIsGivenUp) {
  struct Case {
    const char* what;
    std::function<double(float)> cost;
    float settles;
  };
  const Case cases[] = {
      {"the upscale costs what the pixels saved", renderer(kBudget, kBudget, kBudget), 1.0f},
      {"a drop that saves under 5 %", renderer(kBudget * 1.5, kBudget * 0.5, kBudget * 0.2), 1.0f},
      {"pixels dominate: the drops pay", renderer(0, kBudget * 1.5, kBudget * 0.05), 0.775f},
  };
  for (const Case& c : cases) {
    ViewScale v(kBudget);
    play(v, c.cost, 12);
    EXPECT_NEAR(v.scale(), c.settles, 0.03f) << c.what;
    play(v, c.cost, 12);
    EXPECT_NEAR(v.scale(), c.settles, 0.03f) << c.what << ": and stays";
  }
  // The first drop pays, the second costs more than it saves: the view keeps the first.
  auto stepped = [](float s) {
    return s > 0.999f ? kBudget * 1.3 : s > 0.8f ? kBudget * 1.1 : kBudget * 1.2;
  };
  ViewScale v(kBudget);
  play(v, stepped, 10);
  EXPECT_GT(v.scale(), 0.8f);
  EXPECT_LT(v.scale(), 0.999f);
  EXPECT_FLOAT_EQ(v.floor(), v.scale());
}

TEST(ViewScale, RoomToSpareClimbsBackStepByStepOnlyWhereTheStepStillFits) {
  ViewScale v(kBudget);
  feed(v, kBudget * 10);
  float low = v.scale();
  feed(v, kBudget * 0.5);
  EXPECT_NEAR(v.scale(), low + ViewScale::kStep, 1e-5f) << "one step a window";
  ViewScale tight(kBudget);
  feed(tight, kBudget * 10);
  float floor = tight.scale();
  // 0.78 of the budget at 0.5 predicts 1.13 of it at 0.6: the step would miss, so it waits.
  feed(tight, kBudget * 0.78, 3);
  EXPECT_FLOAT_EQ(tight.scale(), floor);
}

TEST(ViewScale, OneStallInAWindowChangesNothingAndAFixedChoiceHolds) {
  ViewScale v(kBudget);
  for (int i = 0; i < ViewScale::kWindow; ++i)
    v.noteFrame(i == 3 ? 2.0 : kBudget * 0.9);  // a level loading in one frame
  EXPECT_FLOAT_EQ(v.scale(), 1);

  ViewScale fixed(kBudget);
  fixed.setFixed(0.75f);
  feed(fixed, kBudget * 10, 3);
  EXPECT_FLOAT_EQ(fixed.scale(), 0.75f);
  fixed.setFixed(0.2f);
  EXPECT_FLOAT_EQ(fixed.scale(), ViewScale::kMinimum);
  fixed.setFixed(0);
  EXPECT_TRUE(fixed.automatic());
}

TEST(ViewScale, EachWindowPixelTakesTheViewPixelUnderItsCentre) {
  struct Case {
    int fromWidth, fromHeight, width, height;
  };
  // Doubled (the usual half resolution), uneven ratios both ways, the same size, one pixel.
  const Case cases[] = {{4, 3, 8, 6}, {5, 3, 8, 7}, {7, 5, 9, 6}, {4, 4, 4, 4}, {1, 1, 5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.fromWidth << "x" << c.fromHeight << " to " << c.width << "x" << c.height);
    std::vector<std::uint32_t> from(static_cast<std::size_t>(c.fromWidth * c.fromHeight));
    for (std::size_t i = 0; i < from.size(); ++i)
      from[i] = static_cast<std::uint32_t>(0x01000000 * (i + 1) + i);
    std::vector<std::uint32_t> to(static_cast<std::size_t>(c.width * c.height), 0);
    upscaleNearest(from.data(), c.fromWidth, c.fromHeight, to.data(), c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        auto under = [](int at, int size, int fromSize) {
          return static_cast<int>(std::floor((at + 0.5) / size * fromSize));
        };
        std::size_t source = static_cast<std::size_t>(under(y, c.height, c.fromHeight)) *
                                 static_cast<std::size_t>(c.fromWidth) +
                             static_cast<std::size_t>(under(x, c.width, c.fromWidth));
        ASSERT_EQ(to[static_cast<std::size_t>(y * c.width + x)], from[source])
            << "at " << x << ", " << y;
      }
    }
  }
}

// A field, a red box on the left and a blue one on the right, seen at full and at half
// resolution: the same picture but for the boxes' edges, not flipped, shifted or stretched.
TEST(WindowScreenView, AViewAtHalfResolutionIsTheSamePictureInBlocks) {
  if (!Window::displayAvailable()) GTEST_SKIP() << "no display to open a window on";
  auto box = [](const char* name, double x, nlohmann::json colour) {
    return nlohmann::json{
        {"name", name},
        {"position", {x, 1.5, 12}},
        {"scale", {3, 3, 3}},
        {"components", {{{"type", "MeshRenderer"}, {"shape", "box"}, {"materials", {colour}}}}}};
  };
  nlohmann::json scene = {
      {"objects",
       {{{"name", "ViewCamera"},
         {"position", {0, 3, 0}},
         {"rotation", {8, 0, 0}},
         {"components", {{{"type", "Camera"}, {"clearColor", {0.45, 0.65, 0.9}}}}}},
        {{"name", "Field"},
         {"scale", {10, 1, 10}},
         {"components",
          {{{"type", "MeshRenderer"}, {"shape", "plane"}, {"materials", {{0.36, 0.6, 0.3}}}}}}},
        box("Red", -3, {0.9, 0.15, 0.1}),
        box("Blue", 3, {0.1, 0.2, 0.9})}}};
  PixelImage full = ScenePicture(100)(scene);
  PixelImage half = ScenePicture(50)(scene);
  ASSERT_EQ(half.width(), full.width());
  ASSERT_EQ(half.height(), full.height());
  int same = 0, all = 0;
  for (int y = 0; y < full.height(); y += 3) {
    for (int x = 0; x < full.width(); x += 3) {
      PixelImage::Rgba a = full.at(x, y), b = half.at(x, y);
      same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
      ++all;
    }
  }
  EXPECT_GT(static_cast<double>(same) / all, 0.97);
  PixelImage::Rgba red = half.at(half.width() / 2 - half.width() / 6, half.height() / 2);
  EXPECT_GT(red.r, red.b + 80) << "the red box on the left";
}

}  // namespace
}  // namespace hh
