// The five hitch levels of the shipped Gameplay scene, played as a player plays them: Go held on
// the truck's on-screen pedals until the truck stands on the hitch bay and the hitched truck (the
// truck with its trailer on) takes its place. From that moment the player sees one trailer (the
// hitched truck's), one guiding arrow (the hitched truck's, on the parking bay) and one set of
// pedals, which drive the hitched truck and are hidden with the other controls of play while
// the game is paused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "flow/LevelOutcome.h"
#include "missions/TruckZone.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "world/ArrowTarget.h"

namespace hh {
namespace {

struct HitchLevel {
  const char* name;
  const char* modeKey;
  const char* levelKey;
  std::string afterHitch;  // what the hitch shows in the truck's place
  std::string truck;       // the hitched truck
  std::string trailer;     // the trailer waiting on the bay to be hitched
  std::string parking;     // the bay the hitched truck is driven to
  std::string hitchBay;    // where the truck hitches
  const char* unlockKey;
};

void PrintTo(const HitchLevel& l, std::ostream* os) {
  *os << l.name;
}

const HitchLevel kLevels[] = {
    {"horse", "MHorse", "HLevel", "Modes/HorseMode/AfterHitch",
     "Modes/HorseMode/AfterHitch/HitchedTruck/Truck", "Modes/HorseMode/Levels/Level2/Depot/Trailer",
     "Modes/HorseMode/Levels/Level2/Parking", "Modes/HorseMode/Levels/Level2/Hitch",
     "HUnlockLevels"},
    {"camel", "MCow", "CLevel", "Modes/CowMode/AfterHitch", "Modes/CowMode/AfterHitch/Truck",
     "Modes/CowMode/Levels/Level2/StandingTrailer", "Modes/CowMode/Levels/Level2/ParkingZone",
     "Modes/CowMode/Levels/Level2/HitchZone", "CUnlockLevels"},
    {"tiger", "MDeer", "DLevel", "Modes/DeerMode/AfterHitch", "Modes/DeerMode/AfterHitch/Truck",
     "Modes/DeerMode/Levels/Level2/StandingTrailer", "Modes/DeerMode/Levels/Level2/ParkingZone",
     "Modes/DeerMode/Levels/Level2/HitchZone", "DUnlockLevels"},
    {"goat", "MSheep", "SLevel", "Modes/SheepMode/AfterHitch", "Modes/SheepMode/AfterHitch/Truck",
     "Modes/SheepMode/Levels/Level2/StandingTrailer", "Modes/SheepMode/Levels/Level2/ParkingZone",
     "Modes/SheepMode/Levels/Level2/HitchZone", "SUnlockLevels"},
    {"dog", "MDog", "DogLevel", "Modes/DogMode/AfterHitch", "Modes/DogMode/AfterHitch/Truck",
     "Modes/DogMode/Levels/Level2/StandingTrailer", "Modes/DogMode/Levels/Level2/ParkingZone",
     "Modes/DogMode/Levels/Level2/HitchZone", "DogUnlockLevels"},
};

constexpr double kFrame = 1.0 / 60.0;

class HitchLevels : public testing::TestWithParam<HitchLevel> {
 protected:
  HitchLevels() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    for (const char* key : {"MHorse", "MLion", "MSheep", "MCow", "MDeer", "MDog"})
      engine.prefs().setInt(key, std::string(key) == GetParam().modeKey ? 1 : 0);
    engine.prefs().setInt(GetParam().levelKey, 2);
    engine.scenes().loadNow(engine.scenes().indexOf("Gameplay"));
    test::runFrames(engine, 2, kFrame);  // the mission manager sets the level up
    test::runFor(engine, 4.1, kFrame);   // the "Get ready" cover lifts and shows the controls
  }

  GameObject& at(const std::string& path) {
    GameObject* o = engine.findPath(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o ? *o : engine.createObject("missing " + path);
  }

  // The drive controls a player can press now: buttons on screen that call a truck's pedal
  // operations.
  std::vector<Button*> pedalsOnScreen() const {
    std::vector<Button*> out;
    engine.forEachObject([&](GameObject& o) {
      Button* b = o.getComponent<Button>();
      if (!b || !o.activeInHierarchy()) return;
      for (const ButtonBinding& binding : b->onPress) {
        if (binding.call.rfind("TruckController.", 0) == 0) {
          out.push_back(b);
          return;
        }
      }
    });
    return out;
  }
  // The truck a pedal drives (what its press bindings call), or nullptr.
  static GameObject* drivenBy(const Button& pedal) {
    for (const ButtonBinding& binding : pedal.onPress) {
      if (Component* c = binding.target.get()) return &c->gameObject();
    }
    return nullptr;
  }
  Button* onScreenPedal(const std::string& call) {
    for (Button* b : pedalsOnScreen()) {
      if (b->binds(call, nullptr)) return b;
    }
    return nullptr;
  }

  // Holds Go on the pedals on screen until the hitch has put the hitched truck in place; a bay
  // that asks the truck to back onto the trailer's hitch gets the truck there, lined up and
  // still (a drive there, done in one go).
  void driveOntoTheHitchBay() {
    Button* go = onScreenPedal("TruckController.ThrottleDown");
    ASSERT_NE(go, nullptr) << "no Go pedal on screen at the level's start";
    auto* rules = at(GetParam().hitchBay).getComponent<TruckZone>();
    if (GameObject* point = rules ? rules->hitchPoint.get() : nullptr) {
      GameObject& truck = at("Truck");
      Quat facing = at(GetParam().hitchBay).transform().rotation() * Quat::euler({0, 180, 0});
      Vec3 to = point->transform().position() + facing * Vec3{0, 0, 3.0f};  // the tow ball's reach
      truck.transform().setPosition({to.x, truck.transform().position().y, to.z});
      truck.transform().setRotation(facing);
    } else {
      ASSERT_TRUE(go->press());
    }
    GameObject& after = at(GetParam().afterHitch);
    for (int frame = 0; frame < 60 * 40 && !after.activeInHierarchy(); ++frame)
      test::runFrames(engine, 1, kFrame);
    ASSERT_TRUE(after.activeInHierarchy()) << "the hitch did not complete in 40 s";
    test::runFrames(engine, 1, kFrame);
  }

  // Puts `what` over where `where` is, at its own height (a drive there, done in one go).
  void moveOnto(const std::string& what, const std::string& where) {
    Vec3 to = at(where).transform().position();
    Vec3 from = at(what).transform().position();
    at(what).transform().setPosition({to.x, from.y, to.z});
  }

  std::vector<GameObject*> arrowsOnShow() const {
    std::vector<GameObject*> out;
    engine.forEachObject([&](GameObject& o) {
      if (o.activeInHierarchy() && o.getComponent<ArrowTarget>()) out.push_back(&o);
    });
    return out;
  }

  Engine engine;
  PhysicsWorld world{engine};
};

TEST_P(HitchLevels, TheTrailerOnTheBayIsGoneOnceTheHitchedTruckHasTakenOver) {
  const HitchLevel& l = GetParam();
  ASSERT_TRUE(at(l.trailer).activeInHierarchy()) << "the trailer waits on the bay";
  driveOntoTheHitchBay();
  EXPECT_FALSE(at(l.trailer).activeInHierarchy()) << "a second trailer stays on the bay";
  EXPECT_TRUE(at(l.truck + "/Body/Hitch/Trailer").activeInHierarchy());
}

TEST_P(HitchLevels, TheOnlyArrowAfterTheHitchIsTheHitchedTrucksOnTheParkingBay) {
  const HitchLevel& l = GetParam();
  ASSERT_EQ(arrowsOnShow().size(), 1u) << "one arrow guides the truck to the hitch bay";
  driveOntoTheHitchBay();
  test::runFrames(engine, 30, kFrame);
  std::vector<GameObject*> arrows = arrowsOnShow();
  ASSERT_EQ(arrows.size(), 1u) << "the old truck's arrow is still on show";
  GameObject& arrow = *arrows.front();
  EXPECT_EQ(arrow.getComponent<ArrowTarget>()->_target.get(), &at(l.parking));
  Vec3 truck = at(l.truck).transform().position();
  Vec3 over = arrow.transform().position() - truck;
  EXPECT_LT(std::sqrt(over.x * over.x + over.z * over.z), 3.0f) << "the arrow rides the truck";
  Vec3 toParking = at(l.parking).transform().position() - arrow.transform().position();
  EXPECT_GT(dot(arrow.transform().forward(), toParking.normalized()), 0.99f);
}

TEST_P(HitchLevels, TheHitchedTrucksPedalsDriveItAndHideWhileTheGameIsPaused) {
  const HitchLevel& l = GetParam();
  GameObject& controls = at("Canvas/HUD/Controls");
  for (Button* pedal : pedalsOnScreen())
    EXPECT_EQ(drivenBy(*pedal), &at("Truck")) << "before the hitch only the truck's pedals show";
  driveOntoTheHitchBay();
  std::vector<Button*> pedals = pedalsOnScreen();
  EXPECT_EQ(pedals.size(), 4u);
  for (Button* pedal : pedals) {
    SCOPED_TRACE(pedal->gameObject().path());
    EXPECT_EQ(drivenBy(*pedal), &at(l.truck));
    EXPECT_TRUE(pedal->gameObject().isDescendantOf(controls)) << "outside the controls of play";
  }

  at("Canvas/HUD/PauseButton").getComponent<Button>()->click();
  EXPECT_TRUE(pedalsOnScreen().empty()) << "pedals on screen over the pause panel";
  at("Canvas/PausePanel/Resume").getComponent<Button>()->click();
  EXPECT_EQ(pedalsOnScreen(), pedals);

  GameObject& truck = at(l.truck);
  Vec3 from = truck.transform().position();
  Button* go = onScreenPedal("TruckController.ThrottleDown");
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(go->press());
  test::runFrames(engine, 90, kFrame);
  go->release();
  Vec3 moved = truck.transform().position() - from;
  EXPECT_GT(dot(moved, truck.transform().forward()), 3.0f) << "Go does not drive the hitched truck";
}

// Parking before the hitch: the bay waits for the hitched truck, and the truck stays the
// player's to drive.
TEST_P(HitchLevels, TheParkingBayTakesOnlyTheHitchedTruck) {
  const HitchLevel& l = GetParam();
  engine.prefs().setInt(l.unlockKey, 2);
  const Vec3 start = at("Truck").transform().position();
  moveOnto("Truck", l.parking);
  test::runFrames(engine, 60 * 8, kFrame);
  EXPECT_EQ(LevelOutcome::instance.get()->state(), LevelOutcome::State::Playing);
  EXPECT_FALSE(at("Canvas/SuccessPanel").activeSelf());
  EXPECT_FALSE(at("Truck").getComponent<Rigidbody>()->isKinematic()) << "the bay froze the truck";
  EXPECT_FALSE(pedalsOnScreen().empty());
  EXPECT_EQ(engine.prefs().getInt(l.unlockKey), 2);

  // After the hitch the same bay completes the level, and the next level opens at once.
  at("Truck").transform().setPosition(start);
  driveOntoTheHitchBay();
  moveOnto(l.truck, l.parking);
  test::runFrames(engine, 60 * 5, kFrame);
  EXPECT_EQ(LevelOutcome::instance.get()->state(), LevelOutcome::State::Completing);
  EXPECT_EQ(engine.prefs().getInt(l.unlockKey), 3);
}

// The hitched truck backed onto the hitch bay again: nothing happens to it.
TEST_P(HitchLevels, AHitchHappensOncePerLevel) {
  const HitchLevel& l = GetParam();
  driveOntoTheHitchBay();
  moveOnto(l.truck, l.hitchBay);
  test::runFrames(engine, 60 * 6, kFrame);
  GameObject* truck = engine.findPath(l.truck);
  ASSERT_NE(truck, nullptr) << "the second hitch removed the hitched truck";
  EXPECT_FALSE(truck->getComponent<Rigidbody>()->isKinematic());
  std::vector<Button*> pedals = pedalsOnScreen();
  ASSERT_EQ(pedals.size(), 4u);
  EXPECT_EQ(drivenBy(*pedals.front()), truck);
}

INSTANTIATE_TEST_SUITE_P(ShippedGame, HitchLevels, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<HitchLevel>& level) {
                           return std::string(level.param.name);
                         });

}  // namespace
}  // namespace hh
