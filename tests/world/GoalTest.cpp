// Goals and loading points: a led animal walked into the delivery goal by the stick alone, the
// arrival gauge, rewards and unlocks per mode and level, repeated arrivals, the trailer's loading
// counts and the dog point's hand-over to the truck.

#include "WorldFixture.h"
#include "flow/LevelOutcome.h"
#include "kits/Joystick.h"
#include "missions/CamelMissions.h"
#include "missions/DogMissions.h"
#include "missions/GoatAndSheepMissions.h"
#include "missions/HorseMissions.h"
#include "missions/TigerMissions.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scene/Animation.h"
#include "scene/MeshRenderer.h"
#include "ui/Image.h"
#include "world/ArrowTarget.h"
#include "world/DeliveryGoal.h"
#include "world/GameManager.h"
#include "world/GoalArrow.h"
#include "world/LedAnimalController.h"

namespace hh::test {
namespace {

// A horse on the ground facing the goal 10 m ahead, the stick, the gauge and the panels.
constexpr const char* kDelivery = R"({ "objects": [
  { "name": "Flow", "components": [ { "type": "LevelOutcome" } ] },
  { "name": "Ground", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
  { "name": "Horse", "position": [0, 0.5, 0], "components": [
      { "type": "Rigidbody", "freezeRotation": true },
      { "type": "Animation", "clip": "Idle" },
      { "type": "AudioSource" },
      { "type": "Human_Controller1", "moveSpeed": 5, "turnSpeed": 90, "walk": "hooves" } ],
    "children": [ { "name": "Body", "tag": "animal",
                    "components": [ { "type": "BoxCollider", "size": [1, 1, 2] } ] } ] },
  { "name": "Pony", "position": [20, 0.5, 0], "components": [
      { "type": "Rigidbody", "freezeRotation": true }, { "type": "Animation", "clip": "Walk" } ],
    "children": [ { "name": "Body", "tag": "animal",
                    "components": [ { "type": "BoxCollider", "size": [1, 1, 2] } ] } ] },
  { "name": "Rock", "tag": "Untagged", "position": [-20, 0.5, 0], "components": [
      { "type": "Rigidbody" }, { "type": "BoxCollider" } ] },
  { "name": "Stable", "position": [40, 0.5, 0], "components": [ { "type": "Animation" } ] },
  { "name": "Goal", "position": [0, 1, 10], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
      { "type": "detectanimal", "_levelComplete": "Canvas/Complete", "lioncontrols": "Canvas/LedControls",
        "P1": "Canvas/Gauge", "P2": "Canvas/Fill", "Horse1": "Stable", "Horse2": null,
        "Camal1": null, "camal2": null } ],
    "children": [ { "name": "Done", "active": false } ] },
  { "name": "Joystick", "components": [ { "type": "Joystick" } ] },
  { "name": "Managers", "active": false, "children": [
      { "name": "Horse", "components": [ { "type": "HorseManager", "animalcontrolls": "Canvas/HorseControls" } ] },
      { "name": "Sheep", "components": [ { "type": "SheepManager", "animalcontrolls": "Canvas/SheepControls" } ] },
      { "name": "Camel", "components": [ { "type": "CowManager", "animalcontrolls": "Canvas/CamelControls" } ] },
      { "name": "Tiger", "components": [ { "type": "DeerManager", "animalcontrolls": "Canvas/TigerControls" } ] },
      { "name": "Dog", "components": [ { "type": "DogManager", "Dogcontrols": "Canvas/DogControls" } ] } ] },
  { "name": "Canvas", "children": [
      { "name": "Gauge", "active": false, "components": [ { "type": "Image" } ],
        "children": [ { "name": "Frame", "components": [ { "type": "Image" } ],
                        "children": [ { "name": "Rim", "components": [ { "type": "Image" } ] } ] } ] },
      { "name": "Fill", "active": false, "components": [ { "type": "Image", "fillAmount": 0 } ] },
      { "name": "LedControls" },
      { "name": "BearControls" }, { "name": "HorseControls" }, { "name": "SheepControls" },
      { "name": "CamelControls" }, { "name": "TigerControls" }, { "name": "DogControls" },
      { "name": "Complete", "active": false } ] }
] })";

class GoalTest : public WorldTest {
 protected:
  // The managers' own level set-up stays out of these scenes: only their instances are named.
  void load(const char* text) {
    WorldTest::load(text);
    HorseMissions::horseManager = &get<HorseMissions>("Managers/Horse");
    GoatAndSheepMissions::sheepManager = &get<GoatAndSheepMissions>("Managers/Sheep");
    CamelMissions::cowManager = &get<CamelMissions>("Managers/Camel");
    TigerMissions::deerManager = &get<TigerMissions>("Managers/Tiger");
    DogMissions::dogManager = &get<DogMissions>("Managers/Dog");
  }
  // Puts an object's body at a point at the next physics step.
  void place(const char* path, Vec3 p) { at(path).transform().setPosition(p); }
  float fill() { return get<Image>("Canvas/Fill").fillAmount(); }
  int price() { return getInt("Price"); }
};

TEST_F(GoalTest, AHorseLedByTheStickIntoTheGoalIsDeliveredAndTheLevelCompletes) {
  play(kModes[kHorse], 2, 2);
  load(kDelivery);
  steps(2);
  get<Joystick>("Joystick").drag(0, 80);  // full forward
  int frame = 0;
  while (!active("Goal/Done") && frame < 300) {
    steps(1);
    ++frame;
  }
  get<Joystick>("Joystick").release();
  ASSERT_TRUE(active("Goal/Done")) << "the horse never reached the goal";
  EXPECT_NEAR(frame * 0.02f * 5, 7, 0.5f);  // it walked about 7 m at 5 m/s to touch the volume
  std::vector<std::string> lines = debugLines();
  EXPECT_TRUE(logged(lines, "animal"));
  EXPECT_EQ(price(), 200);
  EXPECT_EQ(getInt("HUnlockLevels"), 3);
  EXPECT_TRUE(active("Canvas/Gauge"));
  EXPECT_FALSE(get<Animation>("Stable").enabled());
  EXPECT_FALSE(active("Canvas/LedControls"));

  runFor(4.8);
  EXPECT_FALSE(active("Canvas/Complete"));
  runFor(0.4);
  EXPECT_TRUE(active("Canvas/Complete"));
  EXPECT_EQ(analytics.takeDelivered(), std::vector<std::string>{"Success"});
}

TEST_F(GoalTest, TheGaugeGrowsOnceAFrameAndFadesWhenFull) {
  play(kModes[kHorse], 2, 2);
  load(kDelivery);
  steps(1);
  place("Horse", {0, 0.5f, 10});
  steps(1);  // the arrival, with its first 0.005
  ASSERT_TRUE(active("Canvas/Gauge"));
  EXPECT_NEAR(fill(), 0.005f, 1e-6f);
  steps(10);
  EXPECT_NEAR(fill(), 0.055f, 1e-5f);
  steps(200);
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_FALSE(active("Canvas/Gauge"));
  EXPECT_FALSE(active("Canvas/Fill"));
  for (const char* image : {"Canvas/Gauge", "Canvas/Gauge/Frame", "Canvas/Gauge/Frame/Rim"})
    EXPECT_EQ(get<Image>(image).color, (Color{1, 1, 1, 0})) << image;
}

// The gauge's time is the goal's, in seconds of game time, whatever the frame rate.
TEST_F(GoalTest, TheGaugeFillsInTheGoalsOwnSeconds) {
  play(kModes[kHorse], 2, 2);
  load(kDelivery);
  get<DeliveryGoal>("Goal").fillSeconds = 2;
  steps(1);
  place("Horse", {0, 0.5f, 10});
  steps(1);  // the arrival: one 0.02 s step of 2 s
  EXPECT_NEAR(fill(), 0.01f, 1e-5f);
  runFor(1, 0.005);  // a second in short frames
  EXPECT_NEAR(fill(), 0.51f, 0.01f);
  runFor(1.1, 0.05);  // and one in long ones
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_FALSE(active("Canvas/Gauge"));
}

TEST_F(GoalTest, EachAnimalIsDeliveredOnceAndTheLevelCompletesOnce) {
  play(kModes[kHorse], 3, 3);
  load(kDelivery);
  steps(1);
  place("Horse", {0, 0.5f, 10});
  steps(2);
  place("Horse", {0, 0.5f, -10});  // out and back in
  steps(2);
  place("Horse", {0, 0.5f, 10});
  steps(2);
  EXPECT_EQ(price(), 200);
  EXPECT_TRUE(logged(debugLines(), "detectanimal: Horse was delivered already"));

  runFor(5);  // the gauge is full, the level complete
  EXPECT_TRUE(active("Canvas/Complete"));
  get<Image>("Canvas/Gauge").color = Color{};  // to see whether it is faded again

  place("Pony", {0, 0.5f, 10});  // a second animal after the win: paid nothing, nothing shown
  steps(2);
  EXPECT_EQ(price(), 200);
  EXPECT_TRUE(logged(debugLines(), "detectanimal: the level is decided; the arrival pays nothing"));
  EXPECT_FALSE(active("Canvas/Gauge"));
  EXPECT_EQ(getInt("HUnlockLevels"), 4);  // the first delivery's unlock only
  runFor(6);
  EXPECT_EQ(analytics.takeDelivered(), std::vector<std::string>{"Success"});
}

// A goal that names its animal takes no other: the pony (a seat riding on a truck, say) walks in
// and out unpaid; the horse then completes the level.
TEST_F(GoalTest, AGoalThatNamesItsAnimalTakesNoOther) {
  play(kModes[kBear], 1, 1);
  load(kDelivery);
  get<DeliveryGoal>("Goal").accepts = {ObjectRef(&at("Horse"))};
  steps(1);
  place("Pony", {0, 0.5f, 10});
  steps(2);
  runFor(6);
  EXPECT_EQ(price(), 0);
  EXPECT_FALSE(active("Canvas/Gauge"));
  EXPECT_FALSE(active("Canvas/Complete"));
  EXPECT_EQ(getInt("LUnlockLevels"), 1);
  EXPECT_TRUE(logged(debugLines(), "detectanimal: Pony is not what the goal Goal waits for"));
  place("Horse", {0, 0.5f, 10});
  steps(2);
  EXPECT_EQ(price(), 200);
  EXPECT_EQ(getInt("LUnlockLevels"), 2);
  runFor(5.1);
  EXPECT_TRUE(active("Canvas/Complete"));
}

// The on-foot arrow rides over the animal being led and points at the goal that takes it; the
// pony's pen is nearer but the pony is not led, and the horse's goal is not the pony's. Nothing
// led, or the animal delivered, hides it.
TEST_F(GoalTest, TheOnFootArrowPointsFromTheLedAnimalAtItsOwnGoal) {
  std::string scene = kDelivery;
  const std::string before = R"(  { "name": "Joystick")";
  scene.insert(scene.find(before), R"(
  { "name": "Pen", "position": [3, 1, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
      { "type": "detectanimal", "accepts": ["Pony"] } ] },
  { "name": "FootArrow", "components": [ { "type": "GoalArrow", "pointer": "FootArrow/Pointer" } ],
    "children": [ { "name": "Pointer", "active": false } ] },
)");
  play(kModes[kHorse], 2, 2);
  load(scene.c_str());
  drawFrames(engine);  // the arrow is only for the picture
  get<DeliveryGoal>("Goal").accepts = {ObjectRef(&at("Horse"))};
  steps(2);
  GoalArrow& arrow = get<GoalArrow>("FootArrow");
  ASSERT_TRUE(active("FootArrow/Pointer"));
  EXPECT_EQ(arrow.goal(), &at("Goal"));
  Transform& pointer = at("FootArrow/Pointer").transform();
  Vec3 horse = at("Horse").transform().position();
  EXPECT_NEAR(pointer.position().x, 0, 0.01f);
  EXPECT_NEAR(pointer.position().y, horse.y + arrow.height, 0.01f);
  EXPECT_NEAR(pointer.position().z, horse.z + arrow.lead, 0.01f) << "ahead of it, on the way";
  EXPECT_NEAR(pointer.forward().z, 1, 0.01f);  // the goal is straight ahead, along +z

  // The horse standing to the goal's right: the arrow turns to -x.
  place("Horse", {6, 0.5f, 10});
  steps(2);
  EXPECT_NEAR(pointer.forward().x, -1, 0.01f);

  get<LedAnimalController>("Horse").setEnabled(false);  // no longer led
  steps(1);
  EXPECT_FALSE(active("FootArrow/Pointer"));
  get<LedAnimalController>("Horse").setEnabled(true);
  steps(1);
  EXPECT_TRUE(active("FootArrow/Pointer"));

  place("Horse", {0, 0.5f, 10});
  steps(3);
  ASSERT_EQ(price(), 200);
  EXPECT_FALSE(active("FootArrow/Pointer"));
}

TEST_F(GoalTest, OnlyAnimalsArriveAndAFailedLevelPaysNothing) {
  play(kModes[kSheep], 1, 1);
  load(kDelivery);
  steps(1);
  place("Rock", {0, 1, 10});
  steps(2);
  EXPECT_TRUE(logged(debugLines(), "Untagged"));
  EXPECT_FALSE(active("Canvas/Gauge"));

  LevelOutcome::failLevel(engine, nullptr, {});
  engine.setTimeScale(
      1);  // a panel's ad break can run the game on; arrivals still count for nothing
  place("Horse", {0, 0.5f, 10});
  steps(2);
  EXPECT_EQ(price(), 0);
  EXPECT_EQ(getInt("SUnlockLevels"), 1);
  EXPECT_FALSE(active("Goal/Done"));
}

TEST_F(GoalTest, DeliveryRewardsAndCompletesPerModeAndLevel) {
  struct Case {
    ModeIndex mode;
    int level, unlocked, unlockedAfter;
  };
  const Case cases[] = {
      {kHorse, 4, 4, 5}, {kHorse, 5, 5, 6},  // horse has a sixth level to open
      {kHorse, 6, 6, 6}, {kBear, 2, 2, 3},  {kSheep, 4, 4, 5},
      {kSheep, 5, 5, 5}, {kCamel, 3, 5, 5},  // a replayed level opens nothing
      {kTiger, 1, 1, 2}, {kDog, 5, 5, 5},   {kDog, 1, 1, 2},
  };
  for (const Case& c : cases) {
    const ModeKeys& mode = kModes[c.mode];
    SCOPED_TRACE(std::string(mode.modeKey) + " level " + std::to_string(c.level));
    engine.clearScene();
    engine.setTimeScale(1);
    setInt("Price", 0);
    play(mode, c.level, c.unlocked);
    load(kDelivery);
    steps(1);
    engine.setTimeScale(0.5f);  // the arrival puts the clock back to normal speed
    place("Horse", {0, 0.5f, 10});
    steps(2);
    EXPECT_EQ(price(), 200);
    EXPECT_EQ(getInt(mode.unlockKey), c.unlockedAfter);
    EXPECT_TRUE(active("Goal/Done"));
    EXPECT_EQ(engine.timeScale(), 1.0f);
    // Only the controls the goal names go, whatever the mode; no manager is asked.
    EXPECT_FALSE(active("Canvas/LedControls"));
    for (const char* other : {"Canvas/HorseControls", "Canvas/SheepControls", "Canvas/DogControls"})
      EXPECT_TRUE(active(other)) << other;
    engine.setTimeScale(1);
    runFor(5.1);
    EXPECT_TRUE(active("Canvas/Complete"));
  }
}

// Whatever the mode (the bear's, the horse's), the animal received stands at rest.
TEST_F(GoalTest, AnArrivalRestsTheAnimal) {
  play(kModes[kHorse], 1, 1);
  load(kDelivery);
  steps(1);
  get<Animation>("Horse").clip = "Walk";
  place("Horse", {0, 0.5f, 10});
  steps(2);
  EXPECT_EQ(get<Animation>("Horse").clip, "Idle");
  EXPECT_FALSE(active("Canvas/LedControls"));
}

// Two animals to load: one by its "animal" collider (parent), one by an "animal1" collider
// (grandparent), next to a sheep whose collider carries another tag.
constexpr const char* kTrailer = R"({ "objects": [
  { "name": "Trailer", "position": [0, 0, 10], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
      { "type": "MeshRenderer" },
      { "type": "detectanimal1", "_player": "Truck", "_nextarrows": "Arrow", "_nextdestinations": ["Dest1", "Dest2"] } ] },
  { "name": "Cow1", "components": [
      { "type": "Rigidbody", "useGravity": false }, { "type": "Animation", "clip": "Walk" },
      { "type": "Human_Controller1" } ],
    "children": [ { "name": "Body", "tag": "animal", "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "Herd", "position": [20, 0, 0], "components": [ { "type": "Human_Controller1" } ],
    "children": [ { "name": "Cow2", "components": [
      { "type": "Rigidbody", "useGravity": false }, { "type": "Animation", "clip": "Walk" } ],
    "children": [ { "name": "Legs", "children": [
      { "name": "Hoof", "tag": "animal1", "components": [ { "type": "MeshCollider", "convex": true } ] } ] } ] } ] },
  { "name": "Sheep", "position": [-20, 0, 0], "components": [ { "type": "Rigidbody", "useGravity": false } ],
    "children": [ { "name": "Body", "tag": "sheep", "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "Truck", "position": [0, 0, -30], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
      { "type": "playerscript", "_rccCam": "RccCam", "maincam": "MainCam", "_back": "Back",
        "animalcontroller": "AnimalControls", "truckcontrol": "TruckControls" } ] },
  { "name": "RccCam", "active": false }, { "name": "MainCam" }, { "name": "Back" },
  { "name": "AnimalControls" }, { "name": "TruckControls", "active": false },
  { "name": "Arrow", "active": false },
  { "name": "Dest1", "active": false },
  { "name": "Dest2", "active": false }
] })";

class TrailerTest : public WorldTest {
 protected:
  TrailerTest() {
    GameManager::count = 0;
    GameManager::totalcount = 2;
    GameManager::percount = 0;
    setInt("LeveNo", 2);
  }
};

TEST_F(TrailerTest, LoadsEachAnimalOnceAndCountsThemAboard) {
  load(kTrailer);
  steps(1);
  at("Sheep").transform().setPosition({0, 0, 10});
  steps(2);
  EXPECT_EQ(GameManager::count, 0);
  EXPECT_EQ(at("Sheep").parent(), nullptr);

  at("Cow1").transform().setPosition({0, 0, 10});
  steps(2);
  EXPECT_EQ(GameManager::count, 1);
  EXPECT_EQ(GameManager::percount, 1);  // the level controller hands over the next animal
  EXPECT_TRUE(active("Arrow"));
  EXPECT_TRUE(logged(debugLines(), "1"));
  GameObject& cow = at("Trailer/Cow1");  // aboard, where it stood
  EXPECT_NEAR(cow.transform().position().z, 10, 1e-3f);
  EXPECT_FALSE(cow.getComponent<LedAnimalController>()->enabled());
  EXPECT_TRUE(cow.getComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(cow.getComponent<Animation>()->clip, "Idle");
  EXPECT_EQ(at("Trailer/Cow1/Body").tag(), "Untagged");
  EXPECT_FALSE(get<BoxCollider>("Trailer/Cow1/Body").enabled());
  EXPECT_FALSE(get<MeshRenderer>("Trailer").enabled());
  EXPECT_TRUE(active("AnimalControls"));  // still on foot

  at("Herd/Cow2").transform().setPosition({0, 0, 10});
  steps(2);
  EXPECT_EQ(GameManager::count, 2);
  EXPECT_EQ(GameManager::percount, 1);
  EXPECT_EQ(at("Trailer/Cow2/Legs/Hoof").tag(), "Untagged");
  EXPECT_FALSE(get<LedAnimalController>("Herd").enabled());  // its controller sat on a parent
  // All aboard: the truck takes over.
  EXPECT_TRUE(active("RccCam"));
  EXPECT_FALSE(active("MainCam") || active("Back") || active("AnimalControls"));
  EXPECT_TRUE(active("TruckControls"));
  EXPECT_FALSE(get<Rigidbody>("Truck").isKinematic());
  EXPECT_TRUE(active("Dest2"));  // the level's destination: entry LeveNo - 1
  EXPECT_FALSE(active("Dest1"));
  EXPECT_TRUE(logged(debugLines(), "2"));
}

TEST_F(TrailerTest, CountsPastTheTotalStillHandOverToTheTruck) {
  GameManager::totalcount = 0;  // no level controller set a total (or the count ran past it)
  load(kTrailer);
  steps(1);
  at("Cow1").transform().setPosition({0, 0, 10});
  steps(2);
  EXPECT_EQ(GameManager::percount, 0);
  EXPECT_TRUE(active("RccCam"));
  EXPECT_TRUE(active("TruckControls"));
}

TEST_F(TrailerTest, ALevelNumberWithoutADestinationKeepsTheMarker) {
  for (int level : {0, 3, -1}) {
    SCOPED_TRACE(level);
    engine.clearScene();
    GameManager::count = 1;
    setInt("LeveNo", level);
    load(kTrailer);
    steps(1);
    at("Cow1").transform().setPosition({0, 0, 10});
    steps(2);
    EXPECT_TRUE(active("Arrow"));
    EXPECT_FALSE(active("Dest1") || active("Dest2"));
    EXPECT_TRUE(logged(debugLines(),
                       "detectanimal1: no next destination for LeveNo " + std::to_string(level)));
  }
}

constexpr const char* kDogPoint = R"({ "objects": [
  { "name": "Point", "position": [0, 0, 10], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
      { "type": "dogpoint", "animalcontrols": "AnimalControls", "truckcontrols": "TruckControls",
        "nexttargert": "Station", "truckdog": "Truck/Dog", "back1": "Back1", "back2": "Back2",
        "_target": "Arrow", "rcccam": "RccCam", "maincam": "MainCam", "_player": "Truck" } ] },
  { "name": "Dog", "components": [ { "type": "Rigidbody", "useGravity": false } ],
    "children": [ { "name": "Body", "tag": "animal", "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "Cat", "position": [20, 0, 0], "components": [ { "type": "Rigidbody", "useGravity": false } ],
    "children": [ { "name": "Body", "tag": "cat", "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "Truck", "active": false, "position": [0, 0, -30], "components": [
      { "type": "Rigidbody", "isKinematic": true, "useGravity": false }, { "type": "BoxCollider" } ],
    "children": [ { "name": "Dog", "active": false } ] },
  { "name": "AnimalControls" }, { "name": "TruckControls", "active": false },
  { "name": "Back1", "active": false }, { "name": "Back2" },
  { "name": "RccCam", "active": false }, { "name": "MainCam" },
  { "name": "Station", "position": [50, 0, 50] },
  { "name": "Arrow", "components": [ { "type": "ArrowTarget" } ] }
] })";

TEST_F(WorldTest, DogPointHandsTheLevelToTheTruckOnce) {
  load(kDogPoint);
  steps(1);
  at("Cat").transform().setPosition({0, 0, 10});
  steps(2);
  ASSERT_TRUE(active("Point"));  // not a dog: ignored
  at("Dog").transform().setPosition({0, 0, 10});
  steps(2);
  EXPECT_FALSE(active("Point"));
  EXPECT_FALSE(active("Dog"));
  EXPECT_TRUE(active("RccCam"));
  EXPECT_TRUE(active("Truck"));
  EXPECT_FALSE(get<Rigidbody>("Truck").isKinematic());
  EXPECT_FALSE(active("AnimalControls"));
  EXPECT_TRUE(active("TruckControls"));
  EXPECT_EQ(get<ArrowTarget>("Arrow")._target.get(), &at("Station"));
  EXPECT_TRUE(active("Truck/Dog"));
  EXPECT_TRUE(active("Back1"));
  EXPECT_FALSE(active("Back2"));
  EXPECT_FALSE(active("MainCam"));
}

}  // namespace
}  // namespace hh::test
