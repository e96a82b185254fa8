// The mini-map on the shipped Gameplay scene: wherever the player stands, it shows exactly the
// roads and buildings within reach of its centre, in the order a map without limits shows them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "kits/FollowCamera.h"
#include "scene/SceneManager.h"
#include "ui/MapView.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Roads and buildings are the map's rectangles; traffic, the goal and the player are not.
std::vector<MapMark> rectangles(const MapView& view) {
  std::vector<MapMark> out;
  for (const MapMark& m : view.marks) {
    if (m.shape == MapMark::Shape::Rect) out.push_back(m);
  }
  return out;
}

TEST(MiniMapTest, ShowsWhatLiesWithinReachWhereverThePlayerStands) {
  Log::drain();
  Engine engine(makeMemoryPreferences());
  test::drawFrames(engine);  // the map is only for the picture
  engine.scenes().setDataDir(HH_GAME_DATA_DIR);
  for (const char* m : {"MHorse", "MLion", "MSheep", "MCow", "MDeer", "MDog"})
    engine.prefs().setInt(m, 0);
  engine.prefs().setInt("MHorse", 1);
  engine.prefs().setInt("HLevel", 1);
  engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
  test::runFrames(engine, 30, kFrame);
  // The player: what the camera in use follows.
  GameObject* camera = engine.findPath("AnimalCamera");
  if (!camera->activeInHierarchy()) camera = engine.findPath("VehicleCamera");
  GameObject* player = camera->getComponent<FollowCamera>()->target.get();
  MapView* view = engine.findPath("Canvas/HUD/MiniMap")->getComponent<MapView>();
  ASSERT_TRUE(player && view);
  const float span = view->span;

  view->span = 1e6f;  // everything on the map
  test::runFrames(engine, 1, kFrame);
  const std::vector<MapMark> all = rectangles(*view);
  ASSERT_GT(all.size(), 100u);

  // Across the land, at its edges, and far beyond them.
  const Vec3 spots[] = {{0, 1, 0},      {250, 1, 130},   {-390, 1, -390}, {395, 1, 10},
                        {-120, 1, 300}, {1200, 1, 1200}, {-5000, 1, 40}};
  view->span = span;
  for (Vec3 spot : spots) {
    player->transform().setPosition(spot);
    test::runFrames(engine, 1, kFrame);
    float cx = view->centre.x, cz = view->centre.z;
    EXPECT_NEAR(cx, spot.x, 1) << "the map follows the player";
    std::vector<MapMark> want;
    for (const MapMark& m : all) {
      float reach = span * 0.75f + std::max(m.width, m.length) / 2;
      if (std::abs(m.x - cx) <= reach && std::abs(m.z - cz) <= reach) want.push_back(m);
    }
    std::vector<MapMark> got = rectangles(*view);
    ASSERT_EQ(got.size(), want.size()) << "at " << spot.x << ", " << spot.z;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << "mark " << i << " at " << spot.x << ", " << spot.z;
      EXPECT_EQ(got[i].z, want[i].z) << "mark " << i << " at " << spot.x << ", " << spot.z;
    }
  }
}

}  // namespace
}  // namespace hh
