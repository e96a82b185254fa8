// The guide line on the shipped Gameplay scene, through the real frame loop: horse level 2 (the
// truck drives north into the depot's hitch bay, then the hitched truck east to the parking bay)
// and levels whose zones do not ask for a guide.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "missions/GuideLine.h"
#include "missions/TruckZone.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kLevel2 = "Modes/HorseMode/Levels/Level2";

class GuideLineTest : public testing::Test {
 protected:
  GuideLineTest() : engine(makeMemoryPreferences()) {
    Log::drain();
    test::drawFrames(engine);  // the line is only for the picture
  }
  void play(const char* modeKey, const char* levelKey, int level) {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    for (const char* m : {"MHorse", "MLion", "MSheep", "MCow", "MDeer", "MDog"})
      engine.prefs().setInt(m, 0);
    engine.prefs().setInt(modeKey, 1);
    engine.prefs().setInt(levelKey, level);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    runFor(4.5);  // "Get ready", then the level's clock runs
  }
  void runFor(double seconds) {
    test::runFrames(engine, static_cast<int>(seconds / kFrame), kFrame);
  }
  GameObject& at(const std::string& path) { return *engine.findPath(path); }
  GuideLine& guide() { return *at("Guide").getComponent<GuideLine>(); }
  const TruckZone* zone(const std::string& name) {
    return at(std::string(kLevel2) + "/" + name).getComponent<TruckZone>();
  }
  // The dashes laid now, in the order they lie from the truck.
  std::vector<Vec3> dashes() {
    std::vector<Vec3> out;
    for (GameObject* d : at("Guide").children()) {
      if (d->activeSelf() && d->name() == "Dash") out.push_back(d->transform().position());
    }
    return out;
  }
  // The dashes lie flat on the ground in a line from `from` to `to`, from a few metres ahead
  // of `from` to within one spacing of `to` (or, for a bay further than the most dashes reach,
  // as many as it lays, towards it).
  void expectLineBetween(Vec3 from, Vec3 to) {
    std::vector<Vec3> line = dashes();
    ASSERT_GE(line.size(), 2u);
    ASSERT_EQ(static_cast<int>(line.size()), guide().dashesShown());
    Vec3 way = to - from;
    way.y = 0;
    float length = way.length();
    for (Vec3 d : line) {
      EXPECT_NEAR(d.y, guide().height, 1e-3);
      Vec3 off = d - from;
      off.y = 0;
      float along = dot(off, way) / length;
      float across = std::abs(off.x * way.z - off.z * way.x) / length;
      EXPECT_LT(across, 0.05f);
      EXPECT_GT(along, 0);
      EXPECT_LE(along, length + 0.01f);
    }
    Vec3 last = line.back() - to;
    last.y = 0;
    if (static_cast<int>(line.size()) < guide().maxDashes)
      EXPECT_LT(last.length(), guide().spacing + 0.01f) << "the line reaches the bay";
    else
      EXPECT_GT(last.length(), guide().spacing) << "a far bay: its longest line, towards it";
  }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_F(GuideLineTest, LeadsToTheHitchBayThenToTheParkingBayAndNeverBackToTheHitch) {
  play("MHorse", "HLevel", 2);
  ASSERT_EQ(guide().target(), zone("Hitch"));
  expectLineBetween(at("Truck").transform().position(),
                    at(std::string(kLevel2) + "/Hitch").transform().position());

  // Backed into the bay (Brake held reverses): frozen there while the gauge fills, no line; then
  // the hitched truck is led to the parking bay (the hitch bay is nearer, but done).
  Button& go = *at("Canvas/HUD/Controls/Drive/Brake").getComponent<Button>();
  GameObject& pedals = at("Canvas/HUD/Controls/Drive");
  go.press();
  for (int i = 0; i < 1200 && pedals.activeInHierarchy(); ++i)
    test::runFrames(engine, 1, kFrame);
  go.release();
  ASSERT_FALSE(pedals.activeInHierarchy()) << "the truck stands frozen in the bay";
  runFor(0.5);
  EXPECT_EQ(guide().dashesShown(), 0) << "no line while the truck stands in the bay";
  for (int i = 0; i < 900 && !at("Modes/HorseMode/AfterHitch").activeInHierarchy(); ++i)
    test::runFrames(engine, 1, kFrame);
  ASSERT_TRUE(at("Modes/HorseMode/AfterHitch").activeInHierarchy());
  runFor(0.5);
  EXPECT_TRUE(zone("Hitch")->completed());
  ASSERT_EQ(guide().target(), zone("Parking"));
  expectLineBetween(at("Modes/HorseMode/AfterHitch/HitchedTruck/Truck").transform().position(),
                    at(std::string(kLevel2) + "/Parking").transform().position());
}

// Levels whose zones do not ask for it (on foot, a finish zone) lay no line.
TEST_F(GuideLineTest, NoLineWhereNoZoneAsksForOne) {
  struct Case {
    const char* modeKey;
    const char* levelKey;
    int level;
  };
  for (Case c : {Case{"MHorse", "HLevel", 1}, Case{"MHorse", "HLevel", 6}}) {
    SCOPED_TRACE(std::string(c.modeKey) + " " + std::to_string(c.level));
    play(c.modeKey, c.levelKey, c.level);
    runFor(2);
    EXPECT_EQ(guide().target(), nullptr);
    EXPECT_TRUE(dashes().empty());
  }
}

}  // namespace
}  // namespace hh
