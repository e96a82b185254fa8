// The truck's zones and obstacles (TruckZones) on a small yard, through the frame loop and
// the physics world: the gauge, `z`, what each zone declares it does (TruckZone), the finish
// zone's unlocks and completions, "Fail" and traffic failures, and references the level
// destroyed. The mode and level played change none of it: the zone's data does.

#include <gmock/gmock.h>

#include "MissionFixture.h"
#include "TruckHud.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "flow/LevelOutcome.h"
#include "kits/WaypointMover.h"
#include "missions/HorseMissions.h"
#include "missions/TruckZone.h"
#include "missions/TruckZones.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "scene/Animator.h"
#include "scene/MeshRenderer.h"
#include "ui/Image.h"
#include "world/LedAnimalController.h"

namespace hh::test {
namespace {

// Zones stand 30 m apart along x; the truck waits far off until a test puts it somewhere.
const std::string kYard =
    R"({ "objects": [
  )" +
    truckHud(
        R"({ "name": "HorseControls", "active": false }, { "name": "BearControls", "active": false },
    { "name": "SheepControls", "active": false }, { "name": "CamelControls", "active": false },
    { "name": "TigerControls", "active": false }, { "name": "DogControls", "active": false },
    { "name": "Complete", "active": false }, { "name": "Failed", "active": false })") +
    R"(,
  { "name": "VehicleCam", "components": [{ "type": "AudioListener" }] },
  { "name": "AnimalCam", "active": false },
  { "name": "Back", "components": [{ "type": "Animator", "enabled": false }] },
  { "name": "After", "children": [
    { "name": "P0", "active": false }, { "name": "P1", "active": false },
    { "name": "P2", "active": false }, { "name": "P3", "active": false },
    { "name": "P4", "active": false }, { "name": "HorseNext", "active": false },
    { "name": "CamelNext", "active": false } ] },
  { "name": "Managers", "components": [
    { "type": "HorseManager", "enabled": false, "next": "After/HorseNext", "_player": "Truck",
      "_levels": "Levels" },
    { "type": "CowManager", "enabled": false, "next": "After/CamelNext" }] },
  { "name": "Levels", "children": [{ "name": "L1" }, { "name": "L2" }, { "name": "L3" },
      { "name": "L4" }, { "name": "L5" }, { "name": "L6", "components": [{ "type": "LevelStart",
        "steps": [{ "do": "show", "object": "Truck" }, { "do": "free", "object": "Truck" }] }] }] },
  { "name": "Cube", "position": [5, 1, 7], "rotation": [0, 90, 0] },
  { "name": "Marker" },
  { "name": "Park" },
  { "name": "Animals", "components": [{ "type": "LevelAnimals", "_Animals": ["Herd/Sheep"] }] },
  { "name": "Herd", "position": [0, 0, 300], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
      { "type": "Human_Controller1", "enabled": false }],
    "children": [
      { "name": "Sheep", "components": [
          { "type": "MeshCollider", "enabled": false, "convex": true },
          { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
          { "type": "Human_Controller1", "enabled": false }],
        "children": [{ "name": "Body", "components": [
          { "type": "MeshCollider", "enabled": false, "convex": true }] }] }] },
  { "name": "Parking", "tag": "parking", "position": [0, 0, 0],
    "components": [{ "type": "BoxCollider", "size": [8, 4, 10], "isTrigger": true },
                   { "type": "TruckZone" }],
    "children": [{ "name": "Done", "active": false }, { "name": "Todo" },
                 { "name": "Marker", "components": [{ "type": "MeshRenderer" }] }] },
  { "name": "Dock", "children": [
    { "name": "Unload", "tag": "park1", "position": [30, 0, 0],
      "components": [{ "type": "BoxCollider", "size": [8, 4, 10], "isTrigger": true }] }] },
  { "name": "Hitch", "tag": "Anim", "position": [60, 0, 0],
    "components": [{ "type": "BoxCollider", "size": [8, 4, 10], "isTrigger": true },
                   { "type": "TruckZone" }],
    "children": [{ "name": "Done", "active": false },
                 { "name": "Marker", "components": [{ "type": "MeshRenderer" }] }] },
  { "name": "Finish", "tag": "Finish", "position": [90, 0, 0],
    "components": [{ "type": "BoxCollider", "size": [8, 4, 10], "isTrigger": true },
                   { "type": "TruckZone" }],
    "children": [{ "name": "Done", "active": false }, { "name": "Todo" },
                 { "name": "Marker", "components": [{ "type": "MeshRenderer" }] }] },
  { "name": "Sounds", "tag": "animalsounds", "position": [120, 0, 0],
    "components": [{ "type": "BoxCollider", "size": [8, 4, 10], "isTrigger": true },
                   { "type": "AudioSource", "enabled": false }] },
  { "name": "Wall", "tag": "Fail", "position": [0, 0, -90],
    "components": [{ "type": "BoxCollider", "size": [20, 4, 1] }] },
  { "name": "Road", "children": [{ "name": "A", "position": [-40, 0, -130] },
                                 { "name": "B", "position": [40, 0, -130] }] },
  { "name": "Car", "position": [0, 0, -130],
    "components": [{ "type": "WaypointMover", "waypoints": ["Road/A", "Road/B"], "speed": 1 }],
    "children": [{ "name": "Body", "tag": "traffic",
                   "components": [{ "type": "BoxCollider", "size": [2, 2, 4] }],
                   "children": [{ "name": "Hazard", "active": false }] }] },
  { "name": "Truck", "tag": "Player", "position": [0, 0, -60],
    "components": [
      { "type": "Rigidbody", "useGravity": false },
      { "type": "BoxCollider", "size": [2, 2, 4] },
      { "type": "playerscript", )" +
    kTruckHudFields + R"(, "_back": "Back",
        "parkanim": "After/P0", "parkanim1": "After/P1", "parkanim2": "After/P2",
        "parkanim3": "After/P3", "parkanim4": "After/P4", "_sheep": "Herd/Sheep",
        "_rccCam": "VehicleCam", "maincam": "AnimalCam",
        "_nextdestipoint": "Marker", "LevelComplete": "HUD/Complete",
        "levelfail": "HUD/Failed", "_cube": "Cube", "_horsecontrols": "HUD/HorseControls",
        "lioncontrolsl": "HUD/BearControls", "sheepcontrols": "HUD/SheepControls",
        "cowcontrols": "HUD/CamelControls", "deercontrols": "HUD/TigerControls",
        "dogcontrols": "HUD/DogControls" }],
    "children": [{ "name": "Chassis", "children": [{ "name": "Hitch", "children": [
      { "name": "Cab" }, { "name": "Trailer", "active": false }] }] }] }
] })";

constexpr Color kYellow{1, 0.92f, 0.016f, 1};

class TruckZonesTest : public MissionTest {
 protected:
  void SetUp() override {
    LevelOutcome::instance = nullptr;
    playing = false;
  }
  void start(const char* modeKey, const char* levelKey, int level) {
    play(modeKey, levelKey, level);
    load(kYard);
    steps(1);
    playing = true;
  }
  // Puts the truck at rest in the middle of a zone; its first physics step there is the entry.
  void driveInto(const std::string& zone) {
    GameObject& truck = at("Truck");
    truck.transform().setPosition(at(zone).transform().position());
    get<Rigidbody>("Truck").setVelocity({});
  }
  float gauge() { return get<Image>("HUD/Fill").fillAmount(); }
  void fillGauge() { get<Image>("HUD/Fill").setFillAmount(1); }
  Color markerColour(const std::string& zone) {
    return get<MeshRenderer>(zone + "/Marker").color();
  }
  bool frozen() { return get<Rigidbody>("Truck").isKinematic(); }
  int z() { return get<TruckZones>("Truck").parkingDone(); }
  TruckZone& rules(const std::string& zone) { return get<TruckZone>(zone); }

  bool playing;
};

// From an empty gauge the parking zone writes exactly 1 on its 199th stay, in single precision,
// hides and destroys the frame and sets `z`; its completion runs from the 200th stay on.
TEST_F(TruckZonesTest, ParkingGaugeCompletesOnTheHundredAndNinetyNinthStay) {
  start("MHorse", "HLevel", 2);
  rules("Parking").completesLevel = true;
  driveInto("Parking");
  steps(1);  // entry
  steps(198);
  float expected = 0;
  for (int i = 0; i < 198; ++i)
    expected += 0.005f;
  EXPECT_EQ(gauge(), expected);
  EXPECT_LT(gauge(), 0.99f);
  EXPECT_EQ(z(), 0);
  EXPECT_TRUE(active("HUD/Frame"));
  EXPECT_TRUE(active("HUD/Fill"));
  EXPECT_EQ(get<Image>("HUD/Frame/Ring/Glow").color.a, 1);
  EXPECT_FALSE(active("HUD/TruckControls"));
  EXPECT_TRUE(frozen());

  steps(1);  // the 199th
  EXPECT_EQ(gauge(), 1.0f);
  EXPECT_EQ(z(), 1);
  EXPECT_FALSE(active("HUD/Fill"));
  EXPECT_FALSE(active("HUD/Frame"));  // hidden, kept for the goals that share it
  EXPECT_TRUE(active("VehicleCam"));  // no completion yet
  EXPECT_FALSE(active("Parking/Done"));

  steps(1);  // the 200th: the completion actions and the zone's completion
  EXPECT_FALSE(active("VehicleCam"));
  EXPECT_TRUE(active("AnimalCam"));
  EXPECT_TRUE(get<Animator>("Back").enabled());
  EXPECT_TRUE(active("Parking/Done"));
  EXPECT_FALSE(active("Parking/Todo"));
  EXPECT_FALSE(active("HUD/HorseControls"));  // on, then off again by the zone's completion
  EXPECT_FALSE(active("HUD/Complete"));
  runFor(4.9);
  EXPECT_FALSE(active("HUD/Complete"));
  runFor(0.2);
  EXPECT_TRUE(active("HUD/Complete"));
  EXPECT_EQ(LevelOutcome::instance.get()->state(), LevelOutcome::State::Completed);
}

TEST_F(TruckZonesTest, ALeftZoneKeepsItsPartialGauge) {
  start("MHorse", "HLevel", 2);
  get<Image>("HUD/Fill").setFillAmount(0.5f);
  driveInto("Parking");
  steps(11);  // entry and 10 stays
  float afterTen = gauge();
  EXPECT_NEAR(afterTen, 0.55f, 1e-5);
  at("Truck").transform().setPosition({0, 0, -60});
  steps(20);
  EXPECT_EQ(gauge(), afterTen);
  driveInto("Parking");
  steps(2);
  EXPECT_EQ(gauge(), afterTen + 0.005f);
}

// The unloading and hitch gauges need 201 stays to read exactly 1 (the last addition is
// clamped) and complete on the 202nd; the frame turns transparent from the 199th.
TEST_F(TruckZonesTest, UnloadingGaugeReleasesTheAnimalOnTheTwoHundredAndSecondStay) {
  start("MSheep", "SLevel", 3);
  driveInto("Dock/Unload");
  steps(1);
  steps(198);
  EXPECT_EQ(get<Image>("HUD/Frame").color.a, 1);
  EXPECT_EQ(engine.findPath("Park"), nullptr);  // removed at the first stay
  EXPECT_EQ(at("Unload").parent(), nullptr);    // the zone left its parent
  EXPECT_EQ(get<TruckZones>("Truck").releasedAnimal.get(), &at("Herd/Sheep"));
  steps(1);  // 199th
  EXPECT_EQ(get<Image>("HUD/Frame").color.a, 0);
  EXPECT_LT(gauge(), 1.0f);
  steps(1);  // 200th
  EXPECT_LT(gauge(), 1.0f);
  steps(1);  // 201st
  EXPECT_EQ(gauge(), 1.0f);
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(get<LedAnimalController>("Herd/Sheep").enabled());
  steps(1);  // 202nd: the completion
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(active("HUD/Fill"));
  EXPECT_FALSE(active("HUD/Frame"));
  EXPECT_FALSE(active("VehicleCam"));
  EXPECT_TRUE(active("AnimalCam"));
  EXPECT_TRUE(active("HUD/SheepControls"));
  GameObject* sheep = engine.findPath("Sheep");
  ASSERT_NE(sheep, nullptr);  // detached from the herd, where it stood
  EXPECT_EQ(sheep->parent(), nullptr);
  EXPECT_FLOAT_EQ(sheep->transform().position().z, 300);
  EXPECT_FALSE(sheep->getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(engine.findPath("Sheep/Body")->getComponent<MeshCollider>()->enabled());
  EXPECT_TRUE(sheep->getComponent<LedAnimalController>()->enabled());
  EXPECT_EQ(z(), 0);  // only the parking gauge sets z
}

// A full gauge on entry: what the parking zone's completion does, as the zone declares it. Each
// row plays another mode and level too: they change nothing.
struct ParkingCase {
  const char* modeKey;
  const char* levelKey;
  int level;
  const char* controls;  // the mode's animal controls
  bool completes;        // zone completion: level complete 5 s later, animal controls off
  bool vehicleCamBack;   // the view stays on the truck
  bool yellowMarker;
};

TEST_F(TruckZonesTest, ParkingCompletionAsTheZoneDeclaresIt) {
  const ParkingCase cases[] = {
      {"MHorse", "HLevel", 2, "HorseControls", true, false, false},
      {"MHorse", "HLevel", 3, "HorseControls", true, true, true},
      {"MHorse", "HLevel", 1, "HorseControls", false, false, false},
      {"MSheep", "SLevel", 4, "SheepControls", true, false, false},
      {"MDog", "DogLevel", 3, "DogControls", false, false, true},
      {"MLion", "LLevel", 2, "BearControls", false, true, false},
  };
  for (const ParkingCase& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " " + std::to_string(c.level));
    fresh();
    start(c.modeKey, c.levelKey, c.level);
    rules("Parking").completesLevel = c.completes;
    rules("Parking").keepsVehicleCamera = c.vehicleCamBack;
    rules("Parking").marksYellow = c.yellowMarker;
    fillGauge();
    driveInto("Parking");
    steps(2);
    EXPECT_TRUE(get<Animator>("Back").enabled());
    EXPECT_EQ(active("VehicleCam"), c.vehicleCamBack);
    EXPECT_EQ(active("AnimalCam"), !c.vehicleCamBack);
    EXPECT_EQ(active("HUD/" + std::string(c.controls)), !c.completes);
    EXPECT_EQ(active("Parking/Done"), c.completes);
    EXPECT_EQ(markerColour("Parking") == kYellow, c.yellowMarker);
    runFor(5.1);
    EXPECT_EQ(active("HUD/Complete"), c.completes);
  }
}

// A parking zone without a TruckZone only hands over to the animal.
TEST_F(TruckZonesTest, AZoneWithoutRulesOnlyHandsOver) {
  start("MHorse", "HLevel", 2);
  engine.destroy(rules("Parking"));
  fillGauge();
  driveInto("Parking");
  steps(2);
  EXPECT_TRUE(active("AnimalCam"));
  EXPECT_TRUE(active("HUD/HorseControls"));
  EXPECT_FALSE(active("Parking/Done"));
  runFor(5.1);
  EXPECT_FALSE(active("HUD/Complete"));
}

// The gauge's time is the zone's, in seconds of game time: 2 s is 100 steps of 0.02 s.
TEST_F(TruckZonesTest, AZoneFillsInItsOwnSeconds) {
  start("MHorse", "HLevel", 2);
  rules("Parking").fillSeconds = 2;
  driveInto("Parking");
  steps(1 + 60);
  EXPECT_NEAR(gauge(), 0.6f, 1e-4);
  steps(40);
  EXPECT_EQ(z(), 1);
  EXPECT_EQ(gauge(), 1.0f);

  fresh();
  start("MHorse", "HLevel", 2);
  rules("Parking").fillSeconds = 0;  // a slip in the data: full at once, and said so
  debugLines();
  driveInto("Parking");
  steps(2);
  EXPECT_EQ(gauge(), 1.0f);
  EXPECT_TRUE(logged("TruckZone: Parking has fillSeconds 0.000000; its gauge fills at once"));
}

TEST_F(TruckZonesTest, ABayFreesItsAnimalOrPutsTheTruckAway) {
  start("MLion", "LLevel", 1);
  EXPECT_EQ(at("Marker").transform().position(), at("Cube").transform().position());
  rules("Parking").putsTruckAway = true;
  fillGauge();
  driveInto("Parking");
  steps(2);
  EXPECT_FLOAT_EQ(at("Truck").transform().localPosition().y, -250.8f);
  EXPECT_TRUE(active("HUD/BearControls"));
  EXPECT_FALSE(get<LedAnimalController>("Herd").enabled());  // nothing to free
  runFor(5.1);
  EXPECT_FALSE(active("HUD/Complete"));  // no level-complete screen from here

  fresh();
  start("MLion", "LLevel", 4);
  rules("Parking").frees = &at("Herd");
  rules("Parking").hides = {&at("Marker")};
  fillGauge();
  driveInto("Parking");
  steps(2);
  // The herd is freed and handed over; the animal inside it stays as it was.
  EXPECT_TRUE(get<LedAnimalController>("Herd").enabled());
  EXPECT_FALSE(get<Rigidbody>("Herd").isKinematic());
  EXPECT_TRUE(get<MeshCollider>("Herd/Sheep").enabled());
  EXPECT_FALSE(get<LedAnimalController>("Herd/Sheep").enabled());
  EXPECT_FLOAT_EQ(at("Truck").transform().localPosition().y, 0);
  EXPECT_FALSE(active("Marker"));
  runFor(5.1);
  EXPECT_FALSE(active("HUD/Complete"));
}

// The hitch shows what the zone names in the truck's place, whatever the mode and level.
struct HitchCase {
  const char* modeKey;
  const char* levelKey;
  int level;
  std::vector<std::string> after;  // the zone's `after`
  bool yellowMarker;
};

TEST_F(TruckZonesTest, TheHitchPutsWhatTheZoneNamesInTheTrucksPlace) {
  const HitchCase cases[] = {
      {"MHorse", "HLevel", 2, {"After/P0", "After/HorseNext"}, true},
      {"MDeer", "DLevel", 2, {"After/P2"}, false},
      {"MHorse", "HLevel", 4, {}, false},
  };
  for (const HitchCase& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " " + std::to_string(c.level));
    fresh();
    start(c.modeKey, c.levelKey, c.level);
    for (const std::string& p : c.after)
      rules("Hitch").after.push_back(&at(p));
    rules("Hitch").marksYellow = c.yellowMarker;
    driveInto("Hitch");
    steps(1 + 201);
    EXPECT_EQ(gauge(), 1.0f);
    EXPECT_EQ(markerColour("Hitch") == kYellow, c.yellowMarker);
    ASSERT_NE(engine.findPath("Truck"), nullptr);
    steps(1);  // the 202nd stay joins the trailer and removes the truck
    EXPECT_EQ(engine.findPath("Truck"), nullptr);
    EXPECT_EQ(gauge(), 0.0f);
    EXPECT_FALSE(active("HUD/Fill"));
    EXPECT_FALSE(active("VehicleCam"));
    for (const char* p : {"After/P0", "After/P1", "After/P2", "After/P3", "After/P4",
                          "After/HorseNext", "After/CamelNext"}) {
      bool named = std::find(c.after.begin(), c.after.end(), p) != c.after.end();
      EXPECT_EQ(active(p), named) << p;
    }
    EXPECT_EQ(LevelTruck::last.get(), nullptr);
  }
}

// The parking gauge hides the shared frame and keeps it; level objects refer to the truck after
// the hitch has removed it: a missing handle, nothing happens.
TEST_F(TruckZonesTest, TheFrameStaysAndTheRemovedTruckIsAMissingHandle) {
  start("MHorse", "HLevel", 2);
  rules("Hitch").after = {&at("After/HorseNext")};
  driveInto("Parking");
  steps(1 + 199);
  ASSERT_NE(engine.findPath("HUD/Frame"), nullptr);
  ASSERT_FALSE(active("HUD/Frame"));
  debugLines();
  driveInto("Hitch");
  steps(1 + 10);  // the hitch gauge counts on, quietly
  EXPECT_TRUE(debugLines().empty());
  steps(1);  // full at 1: the hitch completes at once
  ASSERT_EQ(engine.findPath("Truck"), nullptr);
  EXPECT_TRUE(active("After/HorseNext"));
  // The horse manager's level set-up reaches for the truck that is gone.
  setInt("HLevel", 6);
  get<HorseMissions>("Managers").setUpLevel();
  std::vector<std::string> lines = debugLines();
  for (const char* line : {"missing reference: HorseManager: step 1 (show)",
                           "missing reference: HorseManager: step 2 (free): rigid body"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  steps(5);
}

// The finish zone on entry, as it declares: complete the level (5 s later, or at once with a
// flag), or raise the unlock count when it stands at the level played.
struct FinishCase {
  const char* modeKey;
  const char* levelKey;
  const char* unlockKey;
  int level;
  int unlockBefore;
  int unlockAfter;
  bool raisesUnlock;
  bool yellowMarker;
  bool completesLater;   // the level-complete screen 5 s after the entry
  bool completesAtOnce;  // and "BeerUnlockMission" written
};

TEST_F(TruckZonesTest, FinishZoneUnlocksOrCompletesAsItDeclares) {
  const FinishCase cases[] = {
      {"MHorse", "HLevel", "HUnlockLevels", 6, 6, 6, false, true, true, false},
      {"MHorse", "HLevel", "HUnlockLevels", 3, 3, 4, true, false, false, false},
      {"MHorse", "HLevel", "HUnlockLevels", 3, 5, 5, true, false, false, false},
      {"MHorse", "HLevel", "HUnlockLevels", 5, 5, 6, true, false, false, false},
      {"MCow", "CLevel", "CUnlockLevels", 4, 4, 5, false, false, true, false},  // the win's
      {"MSheep", "SLevel", "SUnlockLevels", 5, 5, 5, false, false, true, false},
      {"MDeer", "DLevel", "DUnlockLevels", 5, 5, 5, true, false, false, false},  // the last
      {"MDog", "DogLevel", "DogUnlockLevels", 5, 5, 5, false, false, false, true},
      {"MDog", "DogLevel", "DogUnlockLevels", 2, 2, 2, false, false, false, false},
  };
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(std::string(c.modeKey) + " " + std::to_string(c.level) + " unlock " +
                 std::to_string(c.unlockBefore));
    fresh();
    setInt(c.unlockKey, c.unlockBefore);
    setInt("BeerUnlockMission", 0);
    start(c.modeKey, c.levelKey, c.level);
    TruckZone& finish = rules("Finish");
    finish.raisesUnlock = c.raisesUnlock;
    finish.marksYellow = c.yellowMarker;
    finish.completesLevel = c.completesLater || c.completesAtOnce;
    if (c.completesAtOnce) {
      finish.completeAfter = 0;
      finish.writesFlag = "BeerUnlockMission";
    }
    driveInto("Finish");
    steps(1);
    EXPECT_EQ(getInt(c.unlockKey), c.unlockAfter);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(markerColour("Finish") == kYellow, c.yellowMarker);
    EXPECT_EQ(active("Finish/Done"), c.completesLater || c.completesAtOnce);
    EXPECT_EQ(active("HUD/Complete"), c.completesAtOnce);
    EXPECT_EQ(getInt("BeerUnlockMission"), c.completesAtOnce ? 1 : 0);
    runFor(5.1);
    EXPECT_EQ(active("HUD/Complete"), c.completesLater || c.completesAtOnce);
    EXPECT_TRUE(active("HUD/TruckControls"));  // the finish zone leaves the controls alone
  }
}

TEST_F(TruckZonesTest, SoundZoneSwitchesItsSoundOn) {
  start("MHorse", "HLevel", 6);
  EXPECT_FALSE(get<AudioSource>("Sounds").enabled());
  driveInto("Sounds");
  steps(1);
  EXPECT_TRUE(get<AudioSource>("Sounds").enabled());
}

// --- obstacles ---

// With the truck's behaviour disabled, as bear level 3 and dog level 5 leave it: its contact
// reactions still run.
TEST_F(TruckZonesTest, FailObstacleFailsAtOnceWithTheListenerOff) {
  start("MLion", "LLevel", 3);
  get<TruckZones>("Truck").setEnabled(false);
  at("Truck").transform().setPosition({0, 0, -80});
  get<Rigidbody>("Truck").setVelocity({0, 0, -10});
  int n = 0;
  while (!active("HUD/Failed") && n++ < 100)
    steps(1);
  ASSERT_TRUE(active("HUD/Failed"));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_FALSE(get<AudioListener>("VehicleCam").enabled());
  EXPECT_EQ(LevelOutcome::instance.get()->state(), LevelOutcome::State::Failed);
}

class TrafficTest : public TruckZonesTest {
 protected:
  // Drives the truck into the car; returns once the car has been hit.
  void hitTheCar() {
    start("MDeer", "DLevel", 5);
    at("Truck").transform().setPosition({0, 0, -120});
    get<Rigidbody>("Truck").setVelocity({0, 0, -10});
    int n = 0;
    while (!get<WaypointMover>("Car").paused() && n++ < 100)
      steps(1);
    ASSERT_TRUE(get<WaypointMover>("Car").paused());
  }
};

TEST_F(TrafficTest, CarStopsAndTheLevelFailsTwoSecondsOfGameTimeLater) {
  hitTheCar();
  EXPECT_TRUE(active("Car/Body/Hazard"));
  EXPECT_FALSE(active("HUD/Failed"));
  runFor(1.9);
  EXPECT_FALSE(active("HUD/Failed"));
  EXPECT_TRUE(get<WaypointMover>("Car").paused());  // no time limit
  runFor(0.2);
  EXPECT_TRUE(active("HUD/Failed"));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_TRUE(get<AudioListener>("VehicleCam").enabled());  // a traffic failure keeps the sound
}

TEST_F(TrafficTest, NotWhilePaused) {
  hitTheCar();
  runFor(1);
  engine.setTimeScale(0);
  runFor(10);
  EXPECT_FALSE(active("HUD/Failed"));
  engine.setTimeScale(1);
  runFor(0.9);
  EXPECT_FALSE(active("HUD/Failed"));
  runFor(0.2);
  EXPECT_TRUE(active("HUD/Failed"));
}

TEST_F(TrafficTest, FailObstacleWithinTheTwoSecondsFailsAtOnceAndOnlyOnce) {
  hitTheCar();
  at("Truck").transform().setPosition({0, 0, -80});
  get<Rigidbody>("Truck").setVelocity({0, 0, -10});
  int n = 0;
  while (!active("HUD/Failed") && n++ < 100)
    steps(1);
  ASSERT_TRUE(active("HUD/Failed"));
  EXPECT_FALSE(get<AudioListener>("VehicleCam").enabled());
  at("HUD/Failed").setActive(false);
  engine.setTimeScale(1);  // as a restart would
  runFor(3);
  EXPECT_FALSE(active("HUD/Failed"));  // the traffic failure came after the decision
}

}  // namespace
}  // namespace hh::test
