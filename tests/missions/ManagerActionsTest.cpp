// The managers' action buttons (up, idle, kick) with their controller lookup and the horse's
// button locks, and the horse cut scene, on the small level scene through the frame loop. The
// levels' starts (LevelStart) say which animal is led, whether the lookup searches its
// ancestors and whether the cut scene plays.

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "LevelScene.h"
#include "MissionFixture.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "missions/BearMissions.h"
#include "missions/CamelMissions.h"
#include "missions/DogMissions.h"
#include "missions/GoatAndSheepMissions.h"
#include "missions/HorseMissions.h"
#include "missions/TigerMissions.h"
#include "physics/Rigidbody.h"
#include "rewards/TypingText.h"
#include "scene/Animation.h"
#include "scene/Animator.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "world/LedAnimalController.h"

namespace hh::test {
namespace {

const char* const kHorseFields = R"("_levels": "Levels", "_player": "Truck", "_type": "Bar",
    "_time": "Timer", "_target": "Arrow", "_assighntargets": ["Targets/T0", "Targets/T1"],
    "back": "Back", "rcccam": "VehicleCam", "_targethorse": "AnimalCam",
    "truckcontrolls": "TruckControls", "animalcontrolls": "AnimalControls",
    "_2ndlevelhorse": "Herd/A4/Body", "anim": "Herd/A1", "destination": "X3",
    "upbtn": "Buttons/Up", "kickbtn": "Buttons/Kick", "cutscene": "X5", "nextlvl3": "X6",
    "sound": "X7", "ring": "X8", "skip": "X9")";

// A level start that only says whether the action buttons search the led animal's ancestors.
std::string lookupStart(bool inParents) {
  return std::string(R"({"type": "LevelStart", "controllerInParents": )") +
         (inParents ? "true" : "false") + R"(, "steps": []})";
}

// The horse levels the tests play: 1 leads Herd/A4/Body and searches ancestors, 2 searches
// them with the scene's `anim`, 3 asks for the cut scene, 4 leads `anim` itself.
const LevelStarts kHorseStarts = {
    {1, R"({"type": "LevelStart", "controllerInParents": true,
            "steps": [{"do": "lead", "animal": "Herd/A4/Body"}]})"},
    {2, lookupStart(true)},
    {3, R"({"type": "LevelStart", "steps": [
            {"do": "mission", "text": "Drive Truck Towards The Destination,Instructed By Farmer"},
            {"do": "timer", "minutes": 1, "seconds": 30}, {"do": "cutScene"}]})"},
    {4, lookupStart(false)},
};

class ManagerActionsTest : public MissionTest {
 protected:
  void horse(int level) {
    play("MHorse", "HLevel", level);
    load(levelScene(R"({ "type": "HorseManager", )" + std::string(kHorseFields) + " }",
                    {"HorseManager", "_upmovehorse", "_idle", "_kickhorse"}, kHorseStarts));
    for (const char* prop : {"X5", "X6", "X7", "X8", "X9"})
      at(prop).setActive(false);
    handToPlayer("Herd/A1");
    handToPlayer("Herd/A4");
    steps(1);
  }
  // The led animal's controller, enabled as a level does when it hands the animal over.
  void handToPlayer(const std::string& animal) {
    get<LedAnimalController>(animal).setEnabled(true);
  }
  Button& up() { return get<Button>("Buttons/Up"); }
  Button& kick() { return get<Button>("Buttons/Kick"); }
  std::string clip(const std::string& animal) { return get<Animation>(animal).clip; }
  // The lookup's line among the debug lines written since the last call, or "".
  std::string notFoundLine() {
    for (const std::string& line : debugLines()) {
      if (line.ends_with("not found")) return line;
    }
    return "";
  }
};

// Level 2 leads the scene's `anim` (Herd/A1). The up button is locked for exactly the 2.7 s the
// action plays, though its release still returns the animal to rest; kick still works then,
// and locks itself for 1 s.
TEST_F(ManagerActionsTest, UpAndKickLockTheirButtonsWhileTheActionPlays) {
  horse(2);
  ASSERT_TRUE(up().press());
  EXPECT_EQ(clip("Herd/A1"), "Up");
  EXPECT_FALSE(up().interactable);
  // The release of the press that ran comes through the lock: the animal goes back to rest.
  EXPECT_TRUE(up().release());
  EXPECT_EQ(clip("Herd/A1"), "Idle");
  EXPECT_FALSE(up().press());    // the second press is impossible
  EXPECT_FALSE(up().release());  // and its release runs nothing
  runFor(1);
  EXPECT_TRUE(kick().click());
  EXPECT_EQ(clip("Herd/A1"), "Kick");
  EXPECT_FALSE(kick().interactable);
  EXPECT_FALSE(kick().click());
  runFor(1.02);
  EXPECT_TRUE(kick().interactable);
  EXPECT_FALSE(up().interactable);
  runFor(0.6);  // 2.62 s after the press
  EXPECT_FALSE(up().interactable);
  runFor(0.1);
  EXPECT_TRUE(up().interactable);
  EXPECT_TRUE(up().press());
}

// Level 1 leads Herd/A4/Body and searches ancestors: up and idle find the controller on its
// parent, and idle during the up action returns the horse to rest at once.
TEST_F(ManagerActionsTest, HorseFindsTheControllerAboveTheLedAnimalWhereTheLevelSaysSo) {
  horse(1);
  get<HorseMissions>("Mode").animalUp();
  EXPECT_EQ(clip("Herd/A4"), "Up");
  get<HorseMissions>("Mode").animalIdle();
  EXPECT_EQ(clip("Herd/A4"), "Idle");
  get<HorseMissions>("Mode").animalKick();  // kick looks on `anim` itself only
  EXPECT_EQ(clip("Herd/A4"), "Idle");
  EXPECT_TRUE(kick().interactable);
}

// Which controller each manager's actions find, with the controller on the led animal's parent
// (or nowhere), and the debug line each writes when it finds none.
struct ManagerKeys {
  const char* modeKey;
  const char* levelKey;
  ActionOps ops;
};

ManagerKeys keysOf(const std::string& type) {
  if (type == "HorseManager")
    return {"MHorse", "HLevel", {type, "_upmovehorse", "_idle", "_kickhorse"}};
  if (type == "LionManager")
    return {"MLion", "LLevel", {type, "_upmoveLion", "_idle", "_kickLion"}};
  if (type == "SheepManager")
    return {"MSheep", "SLevel", {type, "_upmoveSheep", "_idle", "_kickSheep"}};
  if (type == "CowManager")
    return {"MCow", "CLevel", {type, "_upmoveSheep", "_idle", "_kickSheep"}};
  if (type == "DeerManager")
    return {"MDeer", "DLevel", {type, "_upmoveSheep", "_idle", "_kickSheep"}};
  return {"MDog", "DogLevel", {type, "_upmoveLion", "_idle", "_kickLion"}};
}

struct LookupCase {
  const char* type;
  bool inParents;  // the level's start asks for the ancestors' search
  bool onParent;   // the controller sits on the led animal's parent; else there is none
  bool upFinds;
  const char* upLine;    // written by up when nothing is found ("" none)
  const char* idleLine;  // written by idle when nothing is found
};

TEST_F(ManagerActionsTest, ControllerLookupAndItsDebugLinePerManager) {
  const char* upper = "Human Controller not found";
  const char* lower = "Human controller not found";
  const LookupCase cases[] = {
      {"HorseManager", true, true, true, "", ""},
      {"HorseManager", false, true, false, "", upper},
      {"HorseManager", true, false, false, upper, upper},
      {"LionManager", true, true, true, "", ""},
      {"LionManager", false, true, false, "", ""},
      {"LionManager", true, false, false, upper, upper},
      {"SheepManager", true, true, false, "", ""},  // the sheep manager never searches
      {"CowManager", true, true, true, "", ""},
      {"CowManager", false, true, false, "", ""},
      {"DeerManager", true, true, true, "", ""},
      {"DeerManager", true, false, false, lower, lower},
      {"DogManager", true, true, false, "", ""},  // nor does the dog manager
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.inParents ? " searching ancestors" : ""));
    ManagerKeys keys = keysOf(c.type);
    fresh();
    play(keys.modeKey, keys.levelKey, 1);
    // `anim` is Herd/A1/Body; Herd/A1 carries the controller, or it is removed.
    load(levelScene(R"({ "type": ")" + std::string(c.type) + R"(", )" + kCommon +
                        R"(, "anim": "Herd/A1/Body" })",
                    keys.ops, {{1, lookupStart(c.inParents)}}));
    if (c.onParent) {
      handToPlayer("Herd/A1");
    } else {
      engine.destroy(*at("Herd/A1").getComponent<LedAnimalController>());
    }
    steps(1);
    // The manager's own set-up may have assigned `anim`; put it back on the body.
    Behaviour& manager = *at("Mode").getComponent<Behaviour>();
    FieldContext ctx;
    ctx.resolve = [this](const nlohmann::json& path) { return &at(path.get<std::string>()); };
    manager.type().field("anim")->set(manager, "Herd/A1/Body", ctx);
    debugLines();
    up().press();
    EXPECT_EQ(clip("Herd/A1") == "Up", c.upFinds);
    EXPECT_EQ(notFoundLine(), c.upLine);
    up().release();
    EXPECT_EQ(notFoundLine(), c.idleLine);
  }
}

// A camel level that does not search ancestors: idle does nothing there.
TEST_F(ManagerActionsTest, CamelIdleDoesNothingWhereTheLookupStaysOnTheAnimal) {
  play("MCow", "CLevel", 3);
  load(levelScene(R"({ "type": "CowManager", )" + std::string(kCommon) + R"(, "anim": "Herd/A1" })",
                  {"CowManager", "_upmoveSheep", "_idle", "_kickSheep"},
                  {{3, lookupStart(false)}}));
  handToPlayer("Herd/A1");
  steps(1);
  get<CamelMissions>("Mode").anim = &at("Herd/A1");
  up().press();
  EXPECT_EQ(clip("Herd/A1"), "Up");  // on `anim` itself
  up().release();
  EXPECT_EQ(clip("Herd/A1"), "Up");
  runFor(2.8);
  EXPECT_EQ(clip("Herd/A1"), "Idle");  // the action's own return to rest
}

// Level 3 asks for the cut scene: the typed text starts it; `ring` shows 3 s in, and 25.5 s in
// the truck is handed over with a fresh 2:40 and the timer starts.
TEST_F(ManagerActionsTest, HorseCutScene) {
  horse(3);
  EXPECT_TRUE(get<TypingText>("Bar").cuton);
  int frames = 0;
  while (!active("X5") && frames++ < 200)
    steps(1);
  ASSERT_TRUE(active("X5"));
  EXPECT_EQ(get<Text>("Bar").text, "Drive Truck Towards The Destination,Instructed By Farmer");
  EXPECT_FALSE(get<TimeCounter>("Timer").running());
  get<HorseMissions>("Mode").cut3();  // a second start changes nothing
  runFor(2.98);
  EXPECT_FALSE(active("X8"));
  runFor(0.04);
  EXPECT_TRUE(active("X8"));
  runFor(25.5 - 3.02 - 0.04);
  EXPECT_TRUE(active("X5"));
  EXPECT_FALSE(active("X6"));
  EXPECT_EQ(get<TimeCounter>("Timer").Minutes, 1);
  EXPECT_EQ(get<TimeCounter>("Timer").Seconds, 30);
  runFor(0.06);
  EXPECT_FALSE(active("X5"));
  EXPECT_TRUE(active("X6"));
  EXPECT_TRUE(active("X7"));
  EXPECT_TRUE(active("Truck"));
  EXPECT_FALSE(get<Rigidbody>("Truck").isKinematic());
  EXPECT_TRUE(active("Truck/Chassis/Hitch/Trailer"));
  EXPECT_TRUE(active("VehicleCam"));
  EXPECT_TRUE(get<FollowCamera>("VehicleCam").enabled());
  EXPECT_FALSE(get<Animator>("Back").enabled());
  EXPECT_TRUE(active("TruckControls"));
  EXPECT_FALSE(active("X3"));
  EXPECT_EQ(get<TimeCounter>("Timer").Minutes, 2);
  EXPECT_EQ(get<TimeCounter>("Timer").Seconds, 40);
  EXPECT_TRUE(get<TimeCounter>("Timer").running());
  EXPECT_EQ(get<Text>("Timer").text, "2:40");
}

// The skip (X9) shows only while the cut scene plays. Pressed then, it leaves the level as the
// cut scene's end does, ring included, and the cut scene's own end never comes after it; pressed
// before the cut scene or a second time, it changes nothing.
TEST_F(ManagerActionsTest, HorseLevelThreeCutSceneSkip) {
  horse(3);
  HorseMissions& manager = get<HorseMissions>("Mode");
  TimeCounter& timer = get<TimeCounter>("Timer");
  manager.SkipCutScene();  // before the cut scene: nothing
  EXPECT_FALSE(active("X9"));
  int frames = 0;
  while (!active("X5") && frames++ < 200)
    steps(1);
  ASSERT_TRUE(active("X5"));
  EXPECT_TRUE(active("X9"));
  EXPECT_FALSE(active("X6"));
  runFor(1);
  manager.SkipCutScene();
  EXPECT_FALSE(active("X5"));
  EXPECT_FALSE(active("X9"));
  EXPECT_TRUE(active("X6"));
  EXPECT_TRUE(active("X7"));
  EXPECT_TRUE(active("X8"));
  EXPECT_TRUE(active("Truck/Chassis/Hitch/Trailer"));
  EXPECT_FALSE(get<Rigidbody>("Truck").isKinematic());
  EXPECT_TRUE(active("TruckControls"));
  EXPECT_TRUE(get<FollowCamera>("VehicleCam").enabled());
  EXPECT_FALSE(get<Animator>("Back").enabled());
  EXPECT_FALSE(active("X3"));
  EXPECT_EQ(timer.Minutes, 2);
  EXPECT_EQ(timer.Seconds, 40);
  EXPECT_TRUE(timer.running());
  // Past where the cut scene would have ended: the clock was not set back to 2:40.
  runFor(30);
  manager.SkipCutScene();
  EXPECT_TRUE(timer.running());
  EXPECT_NEAR(timer.totalSeconds(), 160 - 30, 1);
  EXPECT_FALSE(active("X5"));
  EXPECT_FALSE(active("X9"));
}

// Nothing starts the cut scene of a level that did not ask for it, nor in another mode.
TEST_F(ManagerActionsTest, CutSceneOnlyWhereTheLevelAsksForIt) {
  horse(2);
  get<HorseMissions>("Mode").cut3();
  get<HorseMissions>("Mode").SkipCutScene();
  runFor(4);
  EXPECT_FALSE(active("X5"));
  EXPECT_FALSE(active("X8"));
  EXPECT_FALSE(active("X6"));
  EXPECT_TRUE(get<TimeCounter>("Timer").running());

  fresh();
  play("MCow", "CLevel", 1);
  load(levelScene(R"({ "type": "CowManager", )" + std::string(kCommon) + " }", {},
                  {{1, R"({"type": "LevelStart", "steps": [{"do": "cutScene"}]})"}}));
  debugLines();
  steps(1);
  EXPECT_THAT(debugLines(),
              testing::Contains(
                  "CowManager: step 1 (cutScene): the mode has no cut scene; the step is skipped"));
  EXPECT_FALSE(get<TypingText>("Bar").cuton);
  runFor(0.1);
  EXPECT_TRUE(get<TimeCounter>("Timer").running());
}

}  // namespace
}  // namespace hh::test
