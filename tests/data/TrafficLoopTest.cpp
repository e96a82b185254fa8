// The shipped traffic at a junction (the TrafficLoop prefab): placed anywhere, turned any way, its
// car crosses the junction in both lanes, keeping to its side of the road, and comes round to
// where it started; a truck waiting at the junction's edge is passed, one standing in its lane
// stops it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/GameplayController.h"
#include "flow/LevelPanel.h"
#include "kits/WaypointMover.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {

constexpr float kStep = 0.02f;

class TrafficLoopTest : public testing::Test {
 protected:
  TrafficLoopTest() : engine(makeMemoryPreferences()) {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    Log::drain();
  }

  // The ground, a loop at `centre` turned `yaw` degrees, and `extra` objects.
  void build(Vec3 centre, float yaw, const std::string& extra = "") {
    std::string objects =
        R"({ "prefab": "Ground" }, { "prefab": "TrafficLoop", "name": "Loop", "position": [)" +
        std::to_string(centre.x) + ", " + std::to_string(centre.y) + ", " +
        std::to_string(centre.z) + "], \"rotation\": [0, " + std::to_string(yaw) + ", 0] }";
    if (!extra.empty()) objects += ",\n" + extra;
    engine.scenes().addFromText("{ \"objects\": [" + objects + "] }", "junction.json");
  }

  GameObject& car() { return *engine.findPath("Loop/Car"); }
  Vec3 carAt() { return car().transform().position(); }

  Engine engine;
  PhysicsWorld world{engine};
};

// Where the car crosses the junction's centre line (across the through road), in the loop's
// own frame: its lateral offset, and which way it went.
struct Crossing {
  float lateral;
  float along;  // +1 or -1: the way it went along the through road
};

TEST_F(TrafficLoopTest, TheCarCrossesTheJunctionInBothLanesAndComesRound) {
  for (float yaw : {0.0f, 90.0f, -35.0f}) {
    SCOPED_TRACE("turned " + std::to_string(yaw));
    engine.clearScene();
    Vec3 centre{60, 0, -40};
    build(centre, yaw);
    float rad = yaw * 3.14159265f / 180;
    Vec3 along{std::sin(rad), 0, std::cos(rad)};    // the loop's local +z
    Vec3 across{std::cos(rad), 0, -std::sin(rad)};  // its local +x
    Vec3 start = carAt();
    EXPECT_NEAR(dot(start - centre, along), 40, 0.1f);
    EXPECT_NEAR(dot(start - centre, across), 2, 0.1f);

    std::vector<Crossing> crossings;
    float last = dot(start - centre, along);
    bool leftStart = false;
    bool backAtStart = false;
    for (int step = 0; step < 1500 && !backAtStart; ++step) {  // up to 30 s
      test::runFrames(engine, 1, kStep);
      Vec3 p = carAt() - centre;
      float now = dot(p, along);
      if ((last > 0) != (now > 0)) crossings.push_back({dot(p, across), now > last ? 1.0f : -1.0f});
      last = now;
      float fromStart = (carAt() - start).length();
      if (fromStart > 10) leftStart = true;
      if (leftStart && fromStart < 0.3f) backAtStart = true;
      EXPECT_NEAR(carAt().y, 0.5f, 0.01f);
    }
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(crossings[0].lateral, 2, 0.2f);  // out on x = +2, driving local -z
    EXPECT_EQ(crossings[0].along, -1);
    EXPECT_NEAR(crossings[1].lateral, -2, 0.2f);  // back on x = -2, driving local +z
    EXPECT_EQ(crossings[1].along, 1);
    EXPECT_TRUE(backAtStart) << "the car did not come round to its start";
  }
}

TEST_F(TrafficLoopTest, ATruckAtTheJunctionsEdgeIsPassedOneInTheLaneStopsTheCar) {
  // The car comes down its lane (x = +2) towards the junction's centre at 8 m/s.
  struct Case {
    const char* name;
    Vec3 truck;
    bool stops;
  };
  for (const Case& c :
       {Case{"at the edge", {8, 1.1f, 0}, false}, Case{"in the lane", {2, 1.1f, 0}, true}}) {
    SCOPED_TRACE(c.name);
    engine.clearScene();
    build({0, 0, 0}, 0,
          R"({ "prefab": "Truck", "position": [)" + std::to_string(c.truck.x) + ", " +
              std::to_string(c.truck.y) + ", " + std::to_string(c.truck.z) +
              "], \"rotation\": [0, 90, 0] }");
    test::runFrames(engine, 300, kStep);  // 6 s: 48 m of the lane, past the centre
    auto* mover = car().getComponent<WaypointMover>();
    ASSERT_NE(mover, nullptr);
    if (c.stops) {
      EXPECT_TRUE(mover->paused());
      EXPECT_GT(carAt().z, c.truck.z + 3) << "it stopped short of the truck";
    } else {
      EXPECT_FALSE(mover->paused());
      EXPECT_LT(carAt().z, -5) << "it went on past the junction";
    }
  }
}

// A level's traffic runs from the moment the player gets control: while the level timer's "Get
// ready" cover shows, the car stands at its start, and from the cover's lift it drives the same
// way however long the cover showed.
TEST_F(TrafficLoopTest, TheCarStandsUnderTheGetReadyCoverAndStartsWhenItLifts) {
  auto after = [&](int coveredSteps, int steps) {
    engine.clearScene();
    build(
        {0, 0, 0}, 0,
        R"({ "name": "Cover" }, { "name": "Timer", "components": [{"type": "TimeCounter", "cover": "Cover"}] })");
    test::runFrames(engine, coveredSteps, kStep);
    engine.findPath("Cover")->setActive(false);
    test::runFrames(engine, steps, kStep);
    return carAt();
  };
  Vec3 start = after(1, 0);
  EXPECT_EQ(after(150, 0), start) << "the car drove under the cover";
  Vec3 shortCover = after(40, 200);
  EXPECT_GT((shortCover - start).length(), 20);
  EXPECT_LT((after(150, 200) - shortCover).length(), 1e-4f)
      << "a longer cover moved the car on the road it plays from the lift";
}

// Bear level 5 on the shipped game, opened from its button on the level screen and reached by
// the success panel's Next from level 4: from the moment the "Get ready" cover lifts, its car
// (and the truck) stand in the same places at the same time of the level either way.
TEST_F(TrafficLoopTest, ALevelPlaysTheSameFromItsButtonAndFromTheLevelBefore) {
  for (const char* key : {"MHorse", "MSheep", "MCow", "MDeer", "MDog"})
    engine.prefs().setInt(key, 0);
  engine.prefs().setInt("MLion", 1);
  engine.prefs().setInt("BeerUnlockMission", 1);
  engine.prefs().setInt("LUnlockLevels", 5);
  const std::string car = "Modes/LionMode/Levels/Level5/Traffic/Car";
  // Plays from the cover's lift, and gives where the car and the truck are at two moments, each
  // between two physics steps.
  auto play = [&] {
    ObjectRef cover(engine.findPath("Canvas/LevelLoading"));
    for (int frame = 0; frame < 600 && cover && cover.get()->activeInHierarchy(); ++frame)
      test::runFrames(engine, 1);
    EXPECT_FALSE(cover && cover.get()->activeInHierarchy()) << "the cover did not lift";
    std::vector<Vec3> at;
    for (int frames : {100, 357}) {  // 1.7 s, then 7.6 s after the lift
      test::runFrames(engine, frames);
      GameObject* c = engine.findPath(car);
      GameObject* truck = engine.findPath("Truck");
      EXPECT_TRUE(c && truck);
      if (c && truck)
        at.insert(at.end(), {c->transform().position(), truck->transform().position()});
    }
    return at;
  };
  auto untilLoaded = [&](ObjectRef old) {
    for (int frame = 0; frame < 60 * 30 && (old || engine.scenes().activeSceneName() != "Gameplay");
         ++frame)
      test::runFrames(engine, 1);
    ASSERT_EQ(engine.scenes().activeSceneName(), "Gameplay");
  };

  engine.scenes().loadNow(engine.scenes().indexOf("LevelSelection"));
  test::runFrames(engine, 7);
  GameObject* panel = engine.findPath("Canvas/BearPanel");
  ASSERT_NE(panel, nullptr);
  panel->setActive(true);
  test::runFrames(engine, 2);
  ObjectRef levelScreen(panel);
  panel->getComponent<LevelPanel>()->OnLevelSelect(5);
  untilLoaded(levelScreen);
  std::vector<Vec3> fromButton = play();

  // Level 4 played for a while, each time a frame longer, so that Next comes at another moment.
  for (int frames : {300, 301, 302}) {
    SCOPED_TRACE("Next after " + std::to_string(frames) + " frames of level 4");
    engine.prefs().setInt("LLevel", 4);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    test::runFrames(engine, frames);
    ObjectRef level4(engine.findPath("Modes/LionMode/Levels/Level4"));
    engine.findPath("GameFlow")->getComponent<GameplayController>()->_Next();
    untilLoaded(level4);
    std::vector<Vec3> fromLevel4 = play();
    ASSERT_EQ(fromButton.size(), fromLevel4.size());
    for (std::size_t i = 0; i < fromButton.size(); ++i)
      EXPECT_LT((fromButton[i] - fromLevel4[i]).length(), 1e-3f)
          << (i % 2 ? "the truck" : "the car") << (i < 2 ? " 1.7 s" : " 7.6 s")
          << " after the lift";
  }
}

}  // namespace
}  // namespace hh
