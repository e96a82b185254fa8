// A level's start as data (LevelStart on the level object), applied by the mode's manager on the
// level's first frame, on one small level scene: each step writes what it names and nothing
// else, steps apply in order across the level's LevelStarts, every manager applies its level's,
// and a malformed step is refused with the step and the key it is about.
//
// A row's expectations are tokens KIND SIGN PATH: KIND `o` the object's own active flag, `k`
// its rigid body's kinematic flag, `a` its animator, `f` its follow camera, `h` its
// LedAnimalController, `p` its TruckZones, `m` the mesh collider on its first child enabled;
// SIGN `+` or `-`. Before the first frame each named state is set to the opposite, so every
// token proves a write by the step.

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
#include "missions/TruckZones.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "rewards/TypingText.h"
#include "scene/Animator.h"
#include "ui/Text.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

namespace hh::test {
namespace {

std::string levelStart(const std::string& steps, bool inParents = false) {
  return std::string(R"({"type": "LevelStart", )") +
         (inParents ? R"("controllerInParents": true, )" : "") + R"("steps": [)" + steps + "]}";
}

class LevelStartTest : public MissionTest {
 protected:
  struct Handle {
    char kind;
    bool on;
    ObjectRef object;
  };

  // Plays sheep level 2 of the small scene, whose level object carries `components`.
  void start(const std::string& components, const std::vector<std::string>& tokens = {}) {
    fresh();
    play("MSheep", "SLevel", 2);
    load(levelScene(
        R"({ "type": "SheepManager", )" + std::string(kCommon) + R"(, "anim": "Herd/A4" })", {},
        {{2, components}}));
    handles_.clear();
    for (const std::string& token : tokens) {
      Handle h{token[0], token[1] == '+', &at(token.substr(2))};
      set(h, !h.on);
      handles_.push_back(h);
    }
    get<ArrowTarget>("Arrow")._target = &at("Targets/T3");
    FollowCamera& cam = get<FollowCamera>("AnimalCam");
    cam.target = nullptr;
    cam.distance = 1;
    cam.height = 1;
    debugLines();
    steps(1);
  }

  void set(const Handle& h, bool on) {
    GameObject& o = *h.object.get();
    switch (h.kind) {
      case 'o':
        o.setActive(on);
        break;
      case 'k':
        o.getComponent<Rigidbody>()->setKinematic(on);
        break;
      case 'a':
        o.getComponent<Animator>()->setEnabled(on);
        break;
      case 'f':
        o.getComponent<FollowCamera>()->setEnabled(on);
        break;
      case 'h':
        o.getComponent<LedAnimalController>()->setEnabled(on);
        break;
      case 'p':
        o.getComponent<TruckZones>()->setEnabled(on);
        break;
      case 'm':
        o.child(0)->getComponent<MeshCollider>()->setEnabled(on);
        break;
      default:
        ADD_FAILURE() << "unknown token kind " << h.kind;
    }
  }

  bool state(const Handle& h) {
    GameObject& o = *h.object.get();
    switch (h.kind) {
      case 'o':
        return o.activeSelf();
      case 'k':
        return o.getComponent<Rigidbody>()->isKinematic();
      case 'a':
        return o.getComponent<Animator>()->enabled();
      case 'f':
        return o.getComponent<FollowCamera>()->enabled();
      case 'h':
        return o.getComponent<LedAnimalController>()->enabled();
      case 'p':
        return o.getComponent<TruckZones>()->enabled();
      case 'm':
        return o.child(0)->getComponent<MeshCollider>()->enabled();
    }
    return false;
  }

  void checkTokens(const std::vector<std::string>& tokens) {
    for (std::size_t i = 0; i < handles_.size(); ++i)
      EXPECT_EQ(state(handles_[i]), handles_[i].on) << tokens[i];
  }

  std::string arrowTarget() {
    if (!active("Arrow")) return "hidden";
    GameObject* o = get<ArrowTarget>("Arrow")._target.get();
    return o ? o->path() : "none";
  }

  static std::string pathOf(const ObjectRef& r) {
    GameObject* o = r.get();
    return o ? o->path() : "none";
  }

  std::vector<Handle> handles_;
};

struct StepCase {
  const char* step;
  std::vector<std::string> tokens = {};
  const char* arrow = "Targets/T3";  // the arrow's target afterwards, or "hidden"
  const char* anim = "Herd/A4";
  const char* camTarget = "none";
  float camDistance = 1;
  float camHeight = 1;
};

TEST_F(LevelStartTest, EachStepWritesWhatItNames) {
  const StepCase cases[] = {
      {.step = R"({"do": "show", "object": "X1"})", .tokens = {"o+X1"}},
      {.step = R"({"do": "hide", "object": "Truck"})", .tokens = {"o-Truck"}},
      {.step = R"({"do": "kinematic", "object": "Truck"})", .tokens = {"k+Truck"}},
      {.step = R"({"do": "free", "object": "Herd/A1"})", .tokens = {"k-Herd/A1"}},
      {.step = R"({"do": "enable", "object": "Back", "component": "Animator"})",
       .tokens = {"a+Back"}},
      {.step = R"({"do": "disable", "object": "Back", "component": "Animator"})",
       .tokens = {"a-Back"}},
      {.step = R"({"do": "enable", "object": "VehicleCam", "component": "FollowCamera"})",
       .tokens = {"f+VehicleCam"}},
      {.step = R"({"do": "disable", "object": "Truck", "component": "playerscript"})",
       .tokens = {"p-Truck"}},
      {.step = R"({"do": "enable", "object": "Herd/A1", "component": "Human_Controller1"})",
       .tokens = {"h+Herd/A1"}},
      {.step = R"({"do": "enable", "object": "Herd/A2/Body", "component": "MeshCollider"})",
       .tokens = {"m+Herd/A2"}},
      {.step = R"({"do": "follow", "camera": "AnimalCam", "target": "Herd/A2", "distance": 8.36,
           "height": 4.99})",
       .tokens = {"o+AnimalCam"},
       .camTarget = "Herd/A2",
       .camDistance = 8.36f,
       .camHeight = 4.99f},
      // Without a target only the distance and height change.
      {.step = R"({"do": "follow", "camera": "AnimalCam", "distance": 7.5, "height": 3})",
       .tokens = {},
       .camDistance = 7.5f,
       .camHeight = 3},
      {.step = R"({"do": "arrow", "to": "Targets/T1"})", .arrow = "Targets/T1"},
      {.step = R"({"do": "hideArrow"})", .tokens = {}, .arrow = "hidden"},
      {.step = R"({"do": "lead", "animal": "Herd/A2"})", .tokens = {}, .anim = "Herd/A2"},
      // Later steps win within the frame, as the steps run in order.
      {.step = R"({"do": "show", "object": "X2"}, {"do": "hide", "object": "X2"})",
       .tokens = {"o-X2"}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.step);
    start(levelStart(c.step), c.tokens);
    checkTokens(c.tokens);
    EXPECT_EQ(arrowTarget(), c.arrow);
    EXPECT_EQ(pathOf(get<GoatAndSheepMissions>("Mode").anim), c.anim);
    const FollowCamera& cam = get<FollowCamera>("AnimalCam");
    EXPECT_EQ(pathOf(cam.target), c.camTarget);
    EXPECT_EQ(cam.distance, c.camDistance);
    EXPECT_EQ(cam.height, c.camHeight);
    EXPECT_EQ(get<TimeCounter>("Timer").Minutes, 9);  // no step here writes the clock
    EXPECT_TRUE(active("Levels/L2"));
    EXPECT_FALSE(active("Levels/L1"));
  }
}

// The mission text is typed out and the clock then starts; a timer step writes the parts it
// names; a level without a mission text starts its clock at once.
TEST_F(LevelStartTest, MissionTextAndClock) {
  start(levelStart(R"({"do": "mission", "text": "Take Goat towards Farm"},
                      {"do": "timer", "minutes": 3, "seconds": 30})"));
  EXPECT_EQ(get<TimeCounter>("Timer").Minutes, 3);
  EXPECT_EQ(get<TimeCounter>("Timer").Seconds, 30);
  EXPECT_FALSE(get<TimeCounter>("Timer").running());
  runFor(4);
  EXPECT_EQ(get<Text>("Bar").text, "Take Goat towards Farm");
  EXPECT_TRUE(get<TimeCounter>("Timer").running());

  start(levelStart(R"({"do": "timer", "minutes": 2})"));
  EXPECT_EQ(get<TimeCounter>("Timer").Minutes, 2);
  EXPECT_EQ(get<TimeCounter>("Timer").Seconds, 7);  // the scene's seconds stand
  runFor(0.1);
  EXPECT_EQ(get<Text>("Bar").text, "");
  EXPECT_TRUE(get<TimeCounter>("Timer").running());
}

// The dog led out of the truck: taken off it where it stands, its collider and controller on.
TEST_F(LevelStartTest, DetachKeepsTheWorldPlacement) {
  fresh();
  play("MSheep", "SLevel", 2);
  load(levelScene(R"({ "type": "SheepManager", )" + std::string(kCommon) + " }", {},
                  {{2, levelStart(R"({"do": "detach", "object": "Truck/Dog"})")}}));
  steps(1);
  ASSERT_NE(engine.findPath("Dog"), nullptr);
  EXPECT_EQ(engine.findPath("Truck/Dog"), nullptr);
  // The dog stood at the truck's origin, which the level start had put on its start point.
  Vec3 start = at("Levels/L2/Start").transform().position();
  Vec3 dog = at("Dog").transform().position();
  EXPECT_NEAR(dog.x, start.x, 1e-3);
  EXPECT_NEAR(dog.z, start.z, 1e-3);
}

// A prefab's LevelStart and its placement's apply in the order they are written, and either
// may ask the action buttons to search the animal's ancestors.
TEST_F(LevelStartTest, ALevelsStartsApplyInOrder) {
  start(levelStart(R"({"do": "show", "object": "X1"}, {"do": "show", "object": "X2"})") + "," +
            levelStart(R"({"do": "hide", "object": "X1"})", true),
        {"o-X1", "o+X2"});
  checkTokens({"o-X1", "o+X2"});
}

// A level object without a LevelStart sets nothing up and says so; so does a level number the
// mode does not have (the level objects stay hidden, the truck where it was).
TEST_F(LevelStartTest, NoStartNoSetUp) {
  for (int level : {1, 0, 7}) {
    SCOPED_TRACE(level);
    fresh();
    play("MSheep", "SLevel", level);
    load(levelScene(R"({ "type": "SheepManager", )" + std::string(kCommon) + " }", {},
                    {{2, levelStart(R"({"do": "hide", "object": "Truck"})")}}));
    debugLines();
    steps(1);
    EXPECT_TRUE(active("Truck"));
    auto lines = debugLines();
    if (level == 1) {
      EXPECT_TRUE(active("Levels/L1"));
      EXPECT_THAT(lines, testing::Contains(
                             "SheepManager: level 1 has no set-up: its level object carries no "
                             "LevelStart"));
    } else {
      for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(active("Levels/L" + std::to_string(i)));
      EXPECT_EQ(at("Truck").transform().position(), (Vec3{0, 0, -40}));
      EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("SLevel " + std::to_string(level))));
    }
    runFor(2);
    EXPECT_FALSE(get<TimeCounter>("Timer").running());
  }
}

// A step whose object is missing (null) changes nothing else and writes a debug line.
TEST_F(LevelStartTest, AMissingReferenceIsADebugLine) {
  start(levelStart(R"({"do": "show", "object": null}, {"do": "show", "object": "X1"})"), {"o+X1"});
  checkTokens({"o+X1"});
  start(levelStart(R"({"do": "enable", "object": "X3", "component": "Animator"})"));
  EXPECT_THAT(debugLines(), testing::Contains(testing::HasSubstr("Animator")));
}

// Every manager applies its own level's start: the level object shown, the truck on its start
// point, the steps applied to the manager's own `anim`, and the clock started. Each sets the
// time scale to 1 where its mode does (the horse's on creation and on activation too, the bear's
// and the dog's never), and the camel's alone turns its vehicle camera off before the start.
TEST_F(LevelStartTest, EveryManagerAppliesItsLevelsStart) {
  enum class Scale { Never, FirstFrame, Always };
  struct Manager {
    const char* type;
    const char* modeKey;
    const char* levelKey;
    const char* vehicleCamera;  // the field naming it
    Scale scale;
    bool camelCamera = false;  // the vehicle camera goes off
  };
  const Manager managers[] = {
      {"HorseManager", "MHorse", "HLevel", "rcccam", Scale::Always},
      {"LionManager", "MLion", "LLevel", "rccCamera", Scale::Never},
      {"SheepManager", "MSheep", "SLevel", "rcccam", Scale::FirstFrame},
      {"CowManager", "MCow", "CLevel", "rcccam", Scale::FirstFrame, true},
      {"DeerManager", "MDeer", "DLevel", "rcccam", Scale::FirstFrame},
      {"DogManager", "MDog", "DogLevel", "rccCamera", Scale::Never},
  };
  for (const Manager& m : managers) {
    SCOPED_TRACE(m.type);
    fresh();
    play(m.modeKey, m.levelKey, 4);
    engine.setTimeScale(0);
    load(levelScene(std::string(R"({ "type": ")") + m.type + R"(", )" + kCommon +
                        R"(, "anim": "Herd/A4", ")" + m.vehicleCamera + R"(": "VehicleCam" })",
                    {}, {{4, levelStart(R"({"do": "mission", "text": "Go"},
                                          {"do": "timer", "minutes": 1, "seconds": 5},
                                          {"do": "lead", "animal": "Herd/A3"},
                                          {"do": "arrow", "to": "Targets/T2"})")}}));
    EXPECT_EQ(engine.timeScale(), m.scale == Scale::Always ? 1 : 0) << "on creation";
    EXPECT_EQ(active("VehicleCam"), !m.camelCamera) << "on creation";
    at("VehicleCam").setActive(true);
    engine.setTimeScale(0);
    Vec3 startPoint = at("Levels/L4/Start").transform().position();
    steps(1);
    EXPECT_EQ(engine.timeScale(), m.scale == Scale::Never ? 0 : 1) << "on the first frame";
    EXPECT_EQ(active("VehicleCam"), !m.camelCamera) << "on the first frame";
    Behaviour& manager = *at("Mode").getComponent<Behaviour>();
    engine.setTimeScale(0);
    manager.setEnabled(false);
    manager.setEnabled(true);
    EXPECT_EQ(engine.timeScale(), m.scale == Scale::Always ? 1 : 0) << "on activation";
    engine.setTimeScale(1);
    EXPECT_TRUE(active("Levels/L4"));
    EXPECT_EQ(at("Truck").transform().position(), startPoint);
    EXPECT_EQ(arrowTarget(), "Targets/T2");
    EXPECT_EQ(manager.type().field("anim")->get(manager), "Herd/A3");
    runFor(1);
    EXPECT_EQ(get<Text>("Bar").text, "Go");
    EXPECT_TRUE(get<TimeCounter>("Timer").running());
  }
}

// A malformed step fails the load with the step's number, its action and what is wrong.
TEST_F(LevelStartTest, AMalformedStepIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"do": "fly"})", "step 1: \"do\" must be one of mission, timer,"},
      {R"("show")", "step 1: a step is an object"},
      {R"({"do": "show"})", "step 1 (show): 'object' is required"},
      {R"({"do": "show", "object": "X1", "seconds": 2})", "step 1 (show): unknown key 'seconds'"},
      {R"({"do": "hide", "object": "Nowhere"})", "step 1 (hide): 'object'"},
      {R"({"do": "enable", "object": "X1", "component": "Flywheel"})",
       "step 1 (enable): 'component' must be a registered type"},
      {R"({"do": "timer"})", "step 1 (timer): 'minutes' or 'seconds' is required"},
      {R"({"do": "timer", "minutes": -1})", "step 1 (timer): 'minutes' must be a number"},
      {R"({"do": "follow", "camera": "X1"})", "step 1 (follow): 'camera': "},
      {R"({"do": "mission"})", "step 1 (mission): 'text' is required"},
      {R"({"do": "hideArrow"}, {"do": "lead", "animal": 3})", "step 2 (lead): 'animal'"},
  };
  for (const auto& [step, message] : cases) {
    SCOPED_TRACE(step);
    fresh();
    play("MSheep", "SLevel", 2);
    try {
      load(levelScene(R"({ "type": "SheepManager" })", {}, {{2, levelStart(step)}}));
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(message));
    }
  }
}

}  // namespace
}  // namespace hh::test
