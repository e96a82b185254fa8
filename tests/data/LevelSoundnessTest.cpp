// The shipped levels played the wrong way round, as a player might: pausing, waiting under the
// "Get ready" cover, driving the truck where the animal should go, parking before the hitch,
// hitching twice, driving during the cut scene. None of it wins a level, strands the player or
// stops the clock; and a level that is won keeps what it opened, whichever button follows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/LevelOutcome.h"
#include "missions/TruckRescue.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "world/ArrowTarget.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kCover = 4.0;  // the "Get ready" panel's real seconds

class ShippedLevel : public testing::Test {
 protected:
  ShippedLevel() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
  }

  void play(const char* modeKey, const char* levelKey, int level) {
    for (const char* key : {"MHorse", "MLion", "MSheep", "MCow", "MDeer", "MDog"})
      engine.prefs().setInt(key, std::string(key) == modeKey ? 1 : 0);
    engine.prefs().setInt(levelKey, level);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    frames(2);  // the mission manager sets the level up
  }
  void frames(int n) { test::runFrames(engine, n, kFrame); }
  void runFor(double seconds) { test::runFor(engine, seconds, kFrame); }
  // Past the "Get ready" cover.
  void uncover() {
    runFor(kCover + 0.1);
    ASSERT_FALSE(at("Canvas/LevelLoading").activeInHierarchy());
  }

  GameObject& at(const std::string& path) {
    GameObject* o = engine.findPath(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o ? *o : engine.createObject("missing " + path);
  }
  std::string timer() { return at("Canvas/HUD/Timer").getComponent<Text>()->text; }
  static int secondsOf(const std::string& shown) {
    std::size_t colon = shown.find(':');
    return std::stoi(shown.substr(0, colon)) * 60 + std::stoi(shown.substr(colon + 1));
  }
  LevelOutcome::State outcome() { return LevelOutcome::instance.get()->state(); }
  int getInt(const char* key) { return engine.prefs().getInt(key); }

  void tap(const std::string& path) {
    Button* b = at(path).getComponent<Button>();
    ASSERT_TRUE(b && b->click()) << path << " cannot be tapped";
  }
  // Buttons on screen that drive a truck.
  int pedalsOnScreen() const {
    int n = 0;
    engine.forEachObject([&](GameObject& o) {
      Button* b = o.getComponent<Button>();
      if (!b || !o.activeInHierarchy()) return;
      for (const ButtonBinding& binding : b->onPress) {
        if (binding.call.rfind("TruckController.", 0) == 0) {
          ++n;
          return;
        }
      }
    });
    return n;
  }
  // Puts `what` over where `where` is, at its own height (a drive there, done in one go).
  void moveTo(const std::string& what, const std::string& where) {
    Vec3 to = at(where).transform().position();
    Vec3 from = at(what).transform().position();
    at(what).transform().setPosition({to.x, from.y, to.z});
  }

  Engine engine;
  PhysicsWorld world{engine};
};

// --- the clock ---

TEST_F(ShippedLevel, TheClockStartsWhenTheGetReadyCoverLifts) {
  struct Case {
    const char *modeKey, *levelKey;
    int level;
    const char* full;
  };
  // Dog level 1 has no mission text and starts its clock on its first frame; horse level 1
  // starts it once the text is typed.
  for (const Case& c : {Case{"MDog", "DogLevel", 1, "2:00"}, Case{"MHorse", "HLevel", 1, "2:40"}}) {
    SCOPED_TRACE(c.modeKey);
    play(c.modeKey, c.levelKey, c.level);
    runFor(kCover - 0.2);
    ASSERT_TRUE(at("Canvas/LevelLoading").activeInHierarchy());
    EXPECT_EQ(timer(), c.full) << "the clock ran under the cover";
    runFor(1.1);
    EXPECT_EQ(timer(), c.full);
    runFor(1.0);
    EXPECT_EQ(secondsOf(timer()), secondsOf(c.full) - 1);
  }
}

TEST_F(ShippedLevel, PauseStopsTheClockAndResumeLetsItRunOn) {
  play("MDog", "DogLevel", 1);
  uncover();
  runFor(5.5);
  const int before = secondsOf(timer());
  tap("Canvas/HUD/PauseButton");
  runFor(10);
  EXPECT_EQ(secondsOf(timer()), before) << "the clock ran while paused";
  tap("Canvas/PausePanel/Resume");
  runFor(0.7);
  EXPECT_EQ(secondsOf(timer()), before - 1) << "the second the pause cut into runs on";
  runFor(20);
  EXPECT_EQ(secondsOf(timer()), before - 21);
  // Pausing twice more changes nothing: the clock runs on each time.
  for (int i = 0; i < 2; ++i) {
    tap("Canvas/HUD/PauseButton");
    runFor(3);
    tap("Canvas/PausePanel/Resume");
  }
  runFor(10);
  EXPECT_EQ(secondsOf(timer()), before - 31);
}

TEST_F(ShippedLevel, AfterAPauseTheClockStillRunsOut) {
  play("MDog", "DogLevel", 1);
  uncover();
  tap("Canvas/HUD/PauseButton");
  tap("Canvas/PausePanel/Resume");
  runFor(121);
  EXPECT_EQ(timer(), "0:00");
  EXPECT_TRUE(at("Canvas/TimeUpPanel").activeSelf());
  EXPECT_EQ(outcome(), LevelOutcome::State::Failed);
}

// --- the animal the level is about ---

TEST_F(ShippedLevel, TheTruckDrivenIntoTheBearsGoalWinsNothing) {
  struct Case {
    int level;
    const char* goal;
  };
  for (const Case& c : {Case{1, "Modes/LionMode/Levels/Level1/CageGoal"},
                        Case{4, "Modes/LionMode/Levels/Level4/ZooGoal"}}) {
    SCOPED_TRACE(c.level);
    play("MLion", "LLevel", c.level);
    engine.prefs().setInt("Price", 0);
    engine.prefs().setInt("LUnlockLevels", c.level);
    uncover();
    moveTo("Truck", c.goal);
    runFor(7);
    EXPECT_EQ(outcome(), LevelOutcome::State::Playing);
    EXPECT_FALSE(at("Canvas/SuccessPanel").activeSelf());
    EXPECT_EQ(getInt("Price"), 0);
    EXPECT_EQ(getInt("LUnlockLevels"), c.level);
    // The bear itself still completes the level there.
    moveTo("Modes/LionMode/Bear", c.goal);
    runFor(1);
    EXPECT_EQ(outcome(), LevelOutcome::State::Completing);
    EXPECT_EQ(getInt("Price"), 200);
    EXPECT_EQ(getInt("LUnlockLevels"), c.level + 1);
  }
}

// Keys and a pad write the stick's axes whether or not the stick is on screen.
TEST_F(ShippedLevel, NoInputMovesTheLedAnimalUnderTheGetReadyCover) {
  play("MHorse", "HLevel", 1);
  GameObject& horse = at("Modes/HorseMode/LedHorse");
  const Vec3 start = horse.transform().position();
  const Quat facing = horse.transform().rotation();
  engine.input().setAxis("Vertical", 1);
  engine.input().setAxis("Horizontal", 1);
  engine.input().pressKey("D", true);
  runFor(kCover - 0.2);
  ASSERT_TRUE(at("Canvas/LevelLoading").activeInHierarchy());
  Vec3 now = horse.transform().position();
  EXPECT_NEAR(now.x, start.x, 1e-3);
  EXPECT_NEAR(now.z, start.z, 1e-3);
  EXPECT_NEAR(dot(horse.transform().rotation() * Vec3::forward(), facing * Vec3::forward()), 1,
              1e-6);
  runFor(1);  // the cover lifts: the same stick walks the horse
  now = horse.transform().position();
  EXPECT_GT(std::hypot(now.x - start.x, now.z - start.z), 1);
  engine.input().releaseKey("D");
}

// --- the horse level-3 cut scene ---

TEST_F(ShippedLevel, NothingDrivesTheTruckDuringTheCutScene) {
  play("MHorse", "HLevel", 3);
  uncover();
  GameObject& truck = at("Truck");
  const Vec3 start = truck.transform().position();
  engine.input().pressKey("W", true);
  runFor(10);
  EXPECT_EQ(pedalsOnScreen(), 0);
  Vec3 now = truck.transform().position();
  EXPECT_NEAR(now.x, start.x, 0.05);
  EXPECT_NEAR(now.z, start.z, 0.05);
  EXPECT_EQ(timer(), "1:30");
  engine.input().releaseKey("W");
  runFor(18);  // the cut scene hands the truck over, with a fresh 2:40
  EXPECT_GT(pedalsOnScreen(), 0);
  EXPECT_FALSE(truck.getComponent<Rigidbody>()->isKinematic());
  EXPECT_GT(secondsOf(timer()), 150);
}

// The farmer comes up to the truck where the level starts, and the camera that follows him
// looks from the open: nothing solid between it and him, nothing over it.
TEST_F(ShippedLevel, TheCutScenePlaysAtTheTruckWithItsCameraInTheOpen) {
  play("MHorse", "HLevel", 3);
  uncover();
  const std::string scene = "Modes/HorseMode/Levels/Level3/CutScene/";
  const Vec3 truck = at("Truck").transform().position();
  for (int step = 0; step < 100; ++step) {
    runFor(0.25);
    if (!at(scene).activeInHierarchy()) break;
    const Vec3 camera = at(scene + "Camera").transform().position();
    const Vec3 farmer = at(scene + "Farmer").transform().position() + Vec3{0, 1.5f, 0};
    SCOPED_TRACE(step);
    EXPECT_LT(std::hypot(camera.x - truck.x, camera.z - truck.z), 30) << "away from the truck";
    EXPECT_FALSE(world.raycast(camera, farmer)) << "something solid hides the farmer";
    EXPECT_FALSE(world.raycast(camera + Vec3{0, 8, 0}, camera))
        << "the camera is under or in something";
  }
  const Vec3 farmer = at(scene + "Farmer").transform().position();
  EXPECT_LT(std::hypot(farmer.x - truck.x, farmer.z - truck.z), 3.5)
      << "the farmer stops short of the truck";
}

// The whole cut scene is seen: it begins when the cover lifts, not under it.
TEST_F(ShippedLevel, TheCutSceneBeginsWhenTheGetReadyCoverLifts) {
  play("MHorse", "HLevel", 3);
  const std::string level = "Modes/HorseMode/Levels/Level3/";
  runFor(kCover - 0.2);
  EXPECT_FALSE(at(level + "CutScene").activeInHierarchy()) << "the cut scene began under the cover";
  EXPECT_FALSE(at(level + "Beacon").activeInHierarchy());
  runFor(0.3);  // the cover lifts
  ASSERT_FALSE(at("Canvas/LevelLoading").activeInHierarchy());
  EXPECT_TRUE(at(level + "CutScene").activeInHierarchy());
  runFor(2.7);
  EXPECT_FALSE(at(level + "Beacon").activeInHierarchy());
  runFor(0.4);  // 3 s in
  EXPECT_TRUE(at(level + "Beacon").activeInHierarchy());
  runFor(21.9);
  EXPECT_FALSE(at(level + "Route").activeInHierarchy());
  EXPECT_EQ(timer(), "1:30");
  runFor(0.6);  // 25.5 s in: the truck is handed over
  EXPECT_TRUE(at(level + "Route").activeInHierarchy());
  EXPECT_FALSE(at(level + "CutScene").activeInHierarchy());
}

// --- what a win writes ---

TEST_F(ShippedLevel, AWonLevelOpensTheNextOneWhicheverButtonFollows) {
  // Horse level 6 is the mode's last: its finish opens the camel mode at once.
  play("MHorse", "HLevel", 6);
  engine.prefs().setInt("HUnlockLevels", 6);
  uncover();
  moveTo("Truck", "Modes/HorseMode/Levels/Level6/Finish");
  runFor(1);
  EXPECT_EQ(getInt("CamelUnlockMission"), 1);
  runFor(5);
  ASSERT_TRUE(at("Canvas/SuccessPanel").activeSelf());
  tap("Canvas/SuccessPanel/Home");
  EXPECT_EQ(getInt("CamelUnlockMission"), 1);
}

// --- a crash decides ---

TEST_F(ShippedLevel, AFinishAfterATrafficCrashIsNoWin) {
  play("MHorse", "HLevel", 6);
  engine.prefs().setInt("HUnlockLevels", 6);
  uncover();
  // A car of the level's traffic runs into the truck, and the truck is at the finish 1 s later.
  GameObject* car = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (!car && o.compareTag("traffic") && o.activeInHierarchy()) car = &o;
  });
  ASSERT_NE(car, nullptr);
  at("Truck").transform().setPosition(car->transform().position());
  runFor(0.5);
  ASSERT_EQ(outcome(), LevelOutcome::State::Failing);
  const std::string clock = timer();
  moveTo("Truck", "Modes/HorseMode/Levels/Level6/Finish");
  runFor(8);
  EXPECT_EQ(outcome(), LevelOutcome::State::Failed);
  EXPECT_FALSE(at("Canvas/SuccessPanel").activeSelf());
  EXPECT_EQ(getInt("CamelUnlockMission"), 0);
  EXPECT_EQ(timer(), clock) << "the clock ran on after the crash";
}

// --- the guiding arrow ---

TEST_F(ShippedLevel, TheArrowPointsAtWhatTheAnimalMustReach) {
  struct Case {
    const char *modeKey, *levelKey;
    int level;
    const char* goal;
  };
  const Case cases[] = {
      {"MDeer", "DLevel", 3, "Modes/DeerMode/Levels/Level3/LoadingPoint"},
      {"MDeer", "DLevel", 4, "Modes/DeerMode/Levels/Level4/LoadingPoint"},
      {"MSheep", "SLevel", 3, "Modes/SheepMode/Levels/Level3/LoadingPoint"},
      {"MSheep", "SLevel", 4, "Modes/SheepMode/Levels/Level4/LoadingPoint"},
      {"MDog", "DogLevel", 1, "Modes/DogMode/Levels/Level1/Yard"},
      {"MDog", "DogLevel", 3, "Modes/DogMode/Levels/Level3/TruckDesti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " " + std::to_string(c.level));
    play(c.modeKey, c.levelKey, c.level);
    frames(5);
    GameObject& arrow = at("Arrow");
    ASSERT_TRUE(arrow.activeInHierarchy());
    EXPECT_EQ(arrow.getComponent<ArrowTarget>()->_target.get(), &at(c.goal));
    Vec3 to = at(c.goal).transform().position() - arrow.transform().position();
    Vec3 facing = arrow.transform().forward();
    double cosine = (to.x * facing.x + to.z * facing.z) /
                    (std::hypot(to.x, to.z) * std::hypot(facing.x, facing.z));
    EXPECT_GT(cosine, 0.98) << "the arrow does not face the goal";
  }
}

// --- the driving HUD behind a panel ---

// What drives, rescues or pauses, and what only matters while driving, on screen now.
std::vector<std::string> drivingHudOnScreen(Engine& engine) {
  std::vector<std::string> shown;
  for (const char* path : {"Canvas/HUD/PauseButton", "Canvas/HUD/Controls/Drive/Rescue",
                           "Canvas/HUD/Controls/Drive/Throttle", "Canvas/HUD/MiniMap"}) {
    GameObject* o = engine.findPath(path);
    if (o && o->activeInHierarchy()) shown.push_back(path);
  }
  return shown;
}

TEST_F(ShippedLevel, AResultPanelHidesTheDrivingHudAndRetryBringsItBack) {
  struct Case {
    const char* name;
    const char *modeKey, *levelKey;
    int level;
    const char* finish;  // where the truck is put to win; none: the clock runs out
    const char *panel, *retry;
  };
  const Case cases[] = {
      {"won", "MHorse", "HLevel", 6, "Modes/HorseMode/Levels/Level6/Finish", "Canvas/SuccessPanel",
       "Canvas/SuccessPanel/Retry"},
      {"time up", "MHorse", "HLevel", 6, nullptr, "Canvas/TimeUpPanel",
       "Canvas/TimeUpPanel/Restart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c.modeKey, c.levelKey, c.level);
    uncover();
    const std::vector<std::string> driving = drivingHudOnScreen(engine);
    ASSERT_EQ(driving.size(), 4u) << "the level does not start with its driving HUD";
    if (c.finish) {
      moveTo("Truck", c.finish);
      runFor(6);
    } else {
      runFor(4 * 60 + 25);
    }
    ASSERT_TRUE(at(c.panel).activeInHierarchy());
    EXPECT_EQ(drivingHudOnScreen(engine), std::vector<std::string>{});
    EXPECT_EQ(pedalsOnScreen(), 0);
    // The wrong ways behind the panel: the pedals, the Rescue button and their keys do nothing.
    GameObject& truck = at("Truck");
    const Vec3 before = truck.transform().position();
    EXPECT_FALSE(at("Canvas/HUD/Controls/Drive/Rescue").getComponent<Button>()->click());
    engine.input().pressKey("W", true);
    engine.input().pressKey("R", true);
    runFor(2);
    engine.input().releaseKey("W");
    engine.input().releaseKey("R");
    const Vec3 after = truck.transform().position();
    EXPECT_LT(std::hypot(after.x - before.x, after.z - before.z), 0.05)
        << "driven behind the panel";
    EXPECT_EQ(at("GameFlow").getComponent<TruckRescue>()->rescues(), 0);
    tap(c.retry);
    runFor(1);
    uncover();
    EXPECT_EQ(drivingHudOnScreen(engine), driving) << "retry did not bring the HUD back";
  }
}

TEST_F(ShippedLevel, PauseHidesTheDrivingHudAndResumeBringsBackWhatWasShown) {
  play("MHorse", "HLevel", 6);
  // Paused under the "Get ready" cover and resumed before it lifts: still nothing to drive by.
  tap("Canvas/HUD/PauseButton");
  EXPECT_EQ(pedalsOnScreen(), 0);
  runFor(1);
  tap("Canvas/PausePanel/Resume");
  EXPECT_EQ(pedalsOnScreen(), 0) << "resume showed the controls under the cover";
  uncover();
  const std::vector<std::string> driving = drivingHudOnScreen(engine);
  ASSERT_EQ(driving.size(), 4u);
  ASSERT_FALSE(at("Canvas/HUD/Gauge").activeSelf());
  tap("Canvas/HUD/PauseButton");
  EXPECT_EQ(drivingHudOnScreen(engine), std::vector<std::string>{});
  EXPECT_EQ(pedalsOnScreen(), 0);
  tap("Canvas/PausePanel/Resume");
  EXPECT_EQ(drivingHudOnScreen(engine), driving);
  EXPECT_FALSE(at("Canvas/HUD/Gauge").activeSelf()) << "resume showed a gauge that was hidden";
}

// --- the shared gauge ---

TEST_F(ShippedLevel, AfterTheBearBayTheDeliveryGaugeShows) {
  play("MLion", "LLevel", 1);
  uncover();
  moveTo("Truck", "Modes/LionMode/Levels/Level1/ParkingZone");
  runFor(6);  // the bay's gauge fills and hands the bear over
  EXPECT_FALSE(at("Arrow").activeInHierarchy()) << "the truck's arrow stays up over the bay";
  moveTo("Modes/LionMode/Bear", "Modes/LionMode/Levels/Level1/CageGoal");
  frames(3);
  GameObject* frame = engine.findPath("Canvas/HUD/Gauge");
  ASSERT_NE(frame, nullptr) << "the bay destroyed the shared gauge frame";
  EXPECT_TRUE(frame->activeInHierarchy());
  EXPECT_EQ(frame->getComponent<Image>()->color.a, 1.0f);
  Image* fill = at("Canvas/HUD/GaugeFill").getComponent<Image>();
  EXPECT_TRUE(fill->gameObject().activeInHierarchy());
  EXPECT_LT(fill->fillAmount(), 0.5f);
}

}  // namespace
}  // namespace hh
