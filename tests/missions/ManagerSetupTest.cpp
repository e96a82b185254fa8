// Each mission manager's level start and set-up, one table per manager, on one small level
// scene: the level object and start point, the mission text typed out, the timer written and
// started, and every object, flag, camera, arrow and `anim` the row names.
//
// A row lists its expectations as tokens KIND SIGN PATH: KIND `o` the object's own active flag,
// `k` its rigid body's kinematic flag, `a` its animator, `f` its follow camera, `h` its
// Human_Controller1, `p` its playerscript, `m` the mesh collider on its first child enabled;
// SIGN `+` or `-`. Before the first frame each named state is set to the opposite, so every
// token proves a write by the set-up.

#include <gmock/gmock.h>

#include "LevelScene.h"
#include "MissionFixture.h"
#include "kits/FollowCamera.h"
#include "missions/CowManager.h"
#include "missions/DeerManager.h"
#include "missions/DogManager.h"
#include "missions/HorseManager.h"
#include "missions/LionManager.h"
#include "missions/SheepManager.h"
#include "missions/playerscript.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "rewards/TimeCounter.h"
#include "rewards/TypingText.h"
#include "scene/Animator.h"
#include "ui/Text.h"
#include "world/ArrowTarget.h"
#include "world/Human_Controller1.h"

namespace hh::test {
namespace {

// A row names only what its level changes; the defaults stand for what prepare leaves behind. For
// arrow and the three camera fields the default is still checked, as "must not have moved". A
// state with no token, and an empty anim, is not checked at all. Designated initialisers need the
// fields written in the order declared here.
struct Row {
  int level;
  // Compared after the text has had time to type out; nullptr expects the text bar to stay empty.
  const char* text;  // nullptr: no mission text
  float minutes;
  // 7 is the scene's own value, so a row with 7 says that the set-up must leave the seconds alone.
  float seconds;  // the scene's 7 where the row writes only the minutes
  std::vector<std::string> tokens = {};
  // A third value, "hidden", expects the arrow object to be inactive; its target is then not
  // looked at.
  const char* arrow = "";      // "" unchanged (T3), else the target's path
  const char* anim = "";       // "" unchanged, else the led animal's path
  // Empty expects the target to be still null, since prepare clears it before the first frame.
  const char* camTarget = "";  // "" unchanged, else the animal camera's target
  float camDistance = 1;       // 1 / 1 is the scene's value
  float camHeight = 1;
  // False where the clock is written but must still be standing after the mission text has had its
  // time; only the third horse level uses it.
  bool timerStarts = true;
};

// A test calls runTable with a manager type, its field wiring and its rows. Each row gets a new
// scene whose named states are first turned the wrong way, then one frame is run and the result
// compared. The kind letters are decoded in two places, set and state, so a new kind needs a case
// in both.
class ManagerSetupTest : public MissionTest {
 protected:
  // One parsed token with its object already looked up. Holding the object rather than the path
  // matters when the set-up moves it in the hierarchy: "Truck/Dog" has become "Dog" by the time
  // dog level 5 is checked.
  struct Handle {
    char kind;
    bool on;
    ObjectRef object;
  };

  // The order of the steps carries the proof: choose the level, load, spoil the states, run one
  // frame, check, then let time pass for the text and timer. The fields argument is a bare list of
  // JSON members without braces or outer commas, because the commas are added here.
  template <class M>
  void runTable(const std::string& fields, const char* modeKey, const char* levelKey,
                const std::vector<Row>& rows) {
    // Builds the manager's component entry: the type name, the members shared by all managers,
    // then the table's own wiring. The same string serves every row and the out-of-range runs.
    std::string manager =
        std::string(R"({ "type": ")") + typeName<M>() + R"(", )" + kCommon + ", " + fields + " }";
    for (const Row& row : rows) {
      // The checks are shared by all rows, so without the trace a failure would not tell which
      // mode and level it came from.
      SCOPED_TRACE(std::string(modeKey) + " level " + std::to_string(row.level));
      // Each row starts over, so nothing a previous level switched on can satisfy this one. The
      // mode and level are chosen before the scene loads, so they are in place when the manager
      // first runs.
      fresh();
      play(modeKey, levelKey, row.level);
      load(levelScene(manager));
      // Must come after load, as it looks objects up in the scene, and before steps, as it undoes
      // the very states that the set-up has to write.
      std::vector<Handle> handles = prepare(row);
      // The wiring may already point anim at the animal the row expects, as with "Herd/A1" in the
      // horse table. Clearing it first means that a match can only come from the set-up.
      if (*row.anim) get<M>("Mode").anim = nullptr;
      // Taken before the first frame, so the truck is later compared with the start point as the
      // scene placed it, whatever the set-up does.
      Vec3 start = at("Levels/L" + std::to_string(row.level) + "/Start").transform().position();
      // A single frame: the whole set-up except the typed text and the timer's start has to be
      // finished within it.
      steps(1);
      checkLevelStart(row.level, start);
      checkRow(row, handles);
      if (*row.anim) expectPath(get<M>("Mode").anim, row.anim, "anim");
      // Gives the text time to type out in full and the timer time to start. The clock's values
      // were compared in checkRow beforehand, because a running timer would have changed them by
      // now.
      runFor(3);
      // A null text is turned into an empty string here, so that the comparison never receives a
      // null pointer.
      EXPECT_EQ(get<Text>("Bar").text, row.text ? row.text : "");
      EXPECT_EQ(get<TimeCounter>("Timer").running(), row.timerStarts);
    }
    // Run once per table, after the rows, with the same wiring, so each manager is also tried with
    // levels it does not have.
    outOfRange(manager, modeKey, levelKey);
  }

  // A level number the mode does not have sets nothing up and says so.
  void outOfRange(const std::string& manager, const char* modeKey, const char* levelKey) {
    // The two numbers lie just outside the scene's level objects L1 to L6, one on each side.
    for (int level : {0, 7}) {
      SCOPED_TRACE(std::string(modeKey) + " level " + std::to_string(level));
      fresh();
      play(modeKey, levelKey, level);
      load(levelScene(manager));
      // The result is dropped on purpose: it clears what loading logged, so the lines read after
      // the frame come from the set-up itself.
      debugLines();
      steps(1);
      // All six are checked, since a wrong number could also switch on some other level's object.
      for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(active("Levels/L" + std::to_string(i)));
      // This position and the 9 minutes below are the scene's own values. No row in any table
      // expects 9 minutes, so a set-up that ran by mistake would show up here.
      EXPECT_EQ(at("Truck").transform().position(), (Vec3{0, 0, -40}));
      EXPECT_EQ(get<TimeCounter>("Timer").Minutes, 9);
      EXPECT_TRUE(active("Truck"));
      auto lines = debugLines();
      // The message must name the key and the number together, for example "HLevel 7", which tells
      // the reader which stored value was wrong.
      EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(std::string(levelKey) + " " +
                                                              std::to_string(level))));
      // The text and the timer start later than the other writes, so their absence can only be
      // shown after some time has passed.
      runFor(2);
      EXPECT_EQ(get<Text>("Bar").text, "");
      EXPECT_FALSE(get<TimeCounter>("Timer").running());
    }
  }

  template <class M>
  static const char* typeName() {
    // Asking the registry keeps the JSON in step with the name the class is registered under, and
    // the tests pass only the type. The caller copies the characters into its own string at once.
    return TypeRegistry::global().of<M>().name.c_str();
  }

  // Turns every state the row names to the opposite of what it expects.
  std::vector<Handle> prepare(const Row& row) {
    // Filled with one handle per token in the same order; checkRow relies on that to name a
    // failing token by its index.
    std::vector<Handle> out;
    for (const std::string& token : row.tokens) {
      // For "o-VehicleCam" the kind is 'o', the wanted state is off and the path is "VehicleCam";
      // the next line then switches the camera object on. Any sign other than '+' reads as off.
      Handle h{token[0], token[1] == '+', &at(token.substr(2))};
      set(h, !h.on);
      // Tokens are looked up and flipped one at a time, so "o+Truck" has already switched the
      // truck off when "k+Truck" or the trailer's path is looked up. The lookup must therefore
      // find inactive objects too.
      out.push_back(h);
    }
    // Gives the arrow a known target, which is what a row with an empty arrow expects to find
    // unchanged.
    get<ArrowTarget>("Arrow")._target = &at("Targets/T3");
    // Known values for the animal camera, equal to the defaults in Row. A manager that touches the
    // camera on a level whose row does not mention it fails the check.
    FollowCamera& cam = get<FollowCamera>("AnimalCam");
    cam.target = nullptr;
    cam.distance = 1;
    cam.height = 1;
    return out;
  }

  // Used only to spoil the state before the frame. The object must be alive and carry the
  // component its kind stands for, because neither is checked for null.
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
        // Separate from the object's active flag: a row can ask for both "o+VehicleCam" and
        // "f+VehicleCam", and each is spoiled and checked by itself.
        o.getComponent<FollowCamera>()->setEnabled(on);
        break;
      case 'h':
        o.getComponent<Human_Controller1>()->setEnabled(on);
        break;
      case 'p':
        o.getComponent<playerscript>()->setEnabled(on);
        break;
      case 'm':
        // The collider sits on the first child, not on the named object, so that child must exist
        // and have one.
        o.child(0)->getComponent<MeshCollider>()->setEnabled(on);
        break;
      default:
        // A mistyped kind fails the test here, before the frame runs. Without this, a token with a
        // '-' sign would pass unnoticed, as state returns false for kinds it does not know.
        ADD_FAILURE() << "unknown token kind " << h.kind;
    }
  }

  // The reading counterpart of set, with the same kinds and the same need for the component to be
  // there.
  bool state(const Handle& h) {
    GameObject& o = *h.object.get();
    switch (h.kind) {
      case 'o':
        // The object's own flag, not the one combined with its parents, so the trailer's token
        // does not depend on whether the truck above it is active.
        return o.activeSelf();
      case 'k':
        return o.getComponent<Rigidbody>()->isKinematic();
      case 'a':
        return o.getComponent<Animator>()->enabled();
      case 'f':
        return o.getComponent<FollowCamera>()->enabled();
      case 'h':
        return o.getComponent<Human_Controller1>()->enabled();
      case 'p':
        return o.getComponent<playerscript>()->enabled();
      case 'm':
        return o.child(0)->getComponent<MeshCollider>()->enabled();
    }
    // Reached only for an unknown kind, which set has already reported as a failure.
    return false;
  }

  // The chosen level's object must be the only active one of the six, and the truck must stand at
  // that level's start point with its heading.
  void checkLevelStart(int level, Vec3 start) {
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(active("Levels/L" + std::to_string(i)), i == level) << "level object " << i;
    }
    EXPECT_EQ(at("Truck").transform().position(), start);
    // The heading grows by 15 degrees per level, so level 4 expects 60, and a truck turned to
    // another level's start is caught. The tolerance covers rounding in the conversion to angles,
    // while the position above must match exactly.
    EXPECT_NEAR(at("Truck").transform().eulerAngles().y, level * 15.0f, 1e-3);
  }

  // Called straight after the first frame, while the clock still shows what the set-up wrote.
  void checkRow(const Row& row, const std::vector<Handle>& handles) {
    const TimeCounter& timer = get<TimeCounter>("Timer");
    EXPECT_EQ(timer.Minutes, row.minutes);
    // The number is expected just as written, with no carry: bear level 1 wants 5 minutes and 60
    // seconds, not 6 minutes.
    EXPECT_EQ(timer.Seconds, row.seconds);
    // Counted by index because the same position in row.tokens supplies the text for the failure
    // message.
    for (std::size_t i = 0; i < handles.size(); ++i) {
      EXPECT_EQ(state(handles[i]), handles[i].on) << row.tokens[i];
    }
    // An empty arrow still demands a visible arrow aimed at the target prepare gave it, so a
    // manager that hides it without the row saying so fails.
    std::string arrow = *row.arrow ? row.arrow : "Targets/T3";
    if (arrow == "hidden") {
      EXPECT_FALSE(active("Arrow"));
    } else {
      EXPECT_TRUE(active("Arrow"));
      expectPath(get<ArrowTarget>("Arrow")._target, arrow, "arrow");
    }
    const FollowCamera& cam = get<FollowCamera>("AnimalCam");
    GameObject* camTarget = cam.target.get();
    // A null target is read as an empty path, which matches the default camTarget of a row that
    // sets none.
    EXPECT_EQ(camTarget ? camTarget->path() : "", row.camTarget);
    EXPECT_EQ(cam.distance, row.camDistance);
    EXPECT_EQ(cam.height, row.camHeight);
  }

  // A null reference is compared as "none", so a field that was never written gives a readable
  // failure instead of a crash. The path is the object's current one and follows any change of
  // parent.
  static void expectPath(const ObjectRef& ref, const std::string& path, const char* what) {
    GameObject* o = ref.get();
    EXPECT_EQ(o ? o->path() : "none", path) << what;
  }
};

// The follow distance and height for a led animal in the horse, goat and sheep, camel and tiger
// tables. They are compared exactly, so they must be the same float values that the managers
// write.
constexpr float kNear = 8.36f;
constexpr float kHigh = 4.99f;

// On levels 1 and 5 the led animal in anim is "Herd/A4" while the camera follows another one, so
// the two are listed separately. Level 3 writes a clock of 1:30 but must leave it stopped, and it
// keeps the animal camera's settings as they were.
TEST_F(ManagerSetupTest, HorseLevels) {
  const char* fields = R"("next": "X9", "horse1st": "Herd/A1", "horse3rd": "Herd/A2",
      "horse4th": "Herd/A3", "animalcontrolls": "AnimalControls",
      "truckcontrolls": "TruckControls", "rcccam": "VehicleCam", "_targethorse": "AnimalCam",
      "_1sthorsetruck": "X1", "_2ndhorsetruck": "X2", "destination": "X3", "destination1": "X4",
      "_2ndlevelhorse": "Herd/A4", "anim": "Herd/A1", "upbtn": "Buttons/Up",
      "kickbtn": "Buttons/Kick", "cutscene": "X5", "nextlvl3": "X6", "sound": "X7",
      "ring": "X8")";
  // The trailer hangs several steps below the truck and has an active flag of its own, so rows ask
  // for it besides "o+Truck".
  const std::string trailer = "Truck/Chassis/Hitch/Trailer";
  runTable<HorseManager>(
      fields, "MHorse", "HLevel",
      {
          {.level = 1,
           .text = "Take horse towards farm",
           .minutes = 2,
           .seconds = 40,
           .tokens = {"o-VehicleCam", "o+AnimalCam", "o+AnimalControls", "o-TruckControls",
                      "k+Truck", "o-Truck"},
           .arrow = "hidden",
           .anim = "Herd/A4",
           .camTarget = "Herd/A1",
           .camDistance = kNear,
           .camHeight = kHigh},
          {.level = 2,
           .text = "Join Truck With Truck Trailor",
           .minutes = 2,
           .seconds = 40,
           .tokens = {"o+Truck", "k-Truck", "o-AnimalControls", "o+TruckControls", "o+VehicleCam",
                      "f+VehicleCam"},
           .arrow = "Targets/T0"},
          {.level = 3,
           .text = "Drive Truck Towards The Destination,Instructed By Farmer",
           .minutes = 1,
           .seconds = 30,
           .tokens = {"o-VehicleCam", "o-X7", "o-AnimalControls", "o-AnimalCam", "o-TruckControls",
                      "k+Truck"},
           .timerStarts = false},
          {.level = 4,
           .text = "Take 1st horse to truck",
           .minutes = 2,
           .seconds = 40,
           .tokens = {"o+Truck", "k+Truck", "o+" + trailer, "o+AnimalCam", "o+AnimalControls",
                      "o-TruckControls", "o-VehicleCam", "o+X3", "a+Back"},
           .arrow = "hidden",
           .camTarget = "Herd/A2",
           .camDistance = kNear,
           .camHeight = kHigh},
          {.level = 5,
           .text = "Take 2nd horse to truck",
           .minutes = 2,
           .seconds = 20,
           .tokens = {"o-VehicleCam", "o+AnimalCam", "o+X1", "o+Truck", "k+Truck", "o+" + trailer,
                      "o+AnimalControls", "o-TruckControls", "o+X4", "a+Back"},
           .arrow = "hidden",
           .anim = "Herd/A4",
           .camTarget = "Herd/A3",
           .camDistance = kNear,
           .camHeight = kHigh},
          {.level = 6,
           .text = "Drive truck to the tourist camp area.",
           .minutes = 4,
           .seconds = 20,
           .tokens = {"o+Truck", "o-AnimalControls", "o+TruckControls", "o+VehicleCam",
                      "f+VehicleCam", "o+" + trailer, "o+X1", "o+X2", "a-Back"},
           .arrow = "Targets/T1"},
      });
}

// No row names a camera target: levels 1, 4 and 5 change only the distance and height, to 7.5 and
// 3, and the target must stay null. Level 3 writes 15 minutes and leaves the seconds at the
// scene's 7.
TEST_F(ManagerSetupTest, BearLevels) {
  // The wiring starts anim at "Herd/A4", an animal no row of this table expects.
  const char* fields = R"("_targetLionCam": "AnimalCam", "rccCamera": "VehicleCam",
      "anim": "Herd/A4", "firstlion": "Herd/A1", "secondlion": "Herd/A2",
      "trucklion": "Herd/A3", "trucklion2": "Pen/Bear2", "truckcontrolls": "TruckControls",
      "lioncontrols": "AnimalControls", "arrowlevel3": "X3", "came1": "X5")";
  runTable<LionManager>(
      fields, "MLion", "LLevel",
      {
          {.level = 1,
           .text = "Zoo Owner wants new Bear in collection.",
           .minutes = 5,
           .seconds = 60,
           .arrow = "Targets/T0",
           .anim = "Herd/A1",
           .camDistance = 7.5f,
           .camHeight = 3},
          {.level = 2,
           .text = "Take Bear to Zoo for people entrtainment ",
           .minutes = 20,
           .seconds = 30,
           .tokens = {"o+Herd/A3", "o-X3"},
           .arrow = "Targets/T1"},
          {.level = 3,
           .text = "Take Bear to his cage",
           .minutes = 15,
           .seconds = 7,
           .tokens = {"o+X3", "p-Truck", "k+Truck", "a+Back", "k-Herd/A3", "o-TruckControls",
                      "o+AnimalControls", "o+Herd/A3", "h+Herd/A3", "m+Herd/A3", "o-VehicleCam",
                      "o+X5"},
           .arrow = "hidden",
           .anim = "Herd/A3"},
          {.level = 4,
           .text = "Owner wants to send bear in circus But he firstly wants to Inspect him.Take "
                   "him to the ZOO..",
           .minutes = 20,
           .seconds = 30,
           .arrow = "Targets/T2",
           .anim = "Herd/A2",
           .camDistance = 7.5f,
           .camHeight = 3},
          {.level = 5,
           .text = "Take Bear to veterinary Hospital for inspection..",
           .minutes = 10,
           .seconds = 30,
           .tokens = {"o+Pen", "p-Truck"},
           .arrow = "Targets/T3",
           .anim = "Pen/Bear2",
           .camDistance = 7.5f,
           .camHeight = 3},
      });
}

// Levels 3 and 4 share the loading states and differ in the animal the camera follows, the arrow's
// target and the objects switched on. Level 1 leaves the arrow alone.
TEST_F(ManagerSetupTest, GoatAndSheepLevels) {
  const char* fields = R"("animalcontrolls": "AnimalControls",
      "_playercontrolls": "TruckControls", "rcccam": "VehicleCam", "_targetSheep": "AnimalCam",
      "anim": "Herd/A4", "sheep1st": "Herd/A1", "goat1st": "Herd/A2", "sheep2nd": "Herd/A3",
      "_trucksheep1": "X1", "_trucksheep2": "X2", "seconpositiontruck": "X3",
      "firstpositiontruck": "X4")";
  const std::string trailer = "Truck/Chassis/Hitch/Trailer";
  // The states common to both loading levels: the truck present but kinematic, the controls and
  // camera handed to the animal, the trailer shown and the animator on "Back" enabled.
  const std::vector<std::string> loading = {"o+Truck",          "k+Truck",         "o+AnimalCam",
                                            "o+AnimalControls", "o-TruckControls", "o-VehicleCam",
                                            "o+" + trailer,     "a+Back"};
  // Takes the first list by value, so the shared one stays as it is for the next row. On level 4
  // the eight loading tokens plus two more make ten.
  auto with = [](std::vector<std::string> v, std::vector<std::string> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  runTable<SheepManager>(fields, "MSheep", "SLevel",
                         {
                             {.level = 1,
                              .text = "Take Goat towards Farm",
                              .minutes = 3,
                              .seconds = 30,
                              .tokens = {"o+AnimalControls", "o-TruckControls", "o-VehicleCam",
                                         "o+AnimalCam", "k+Truck", "o-Truck"},
                              .anim = "Herd/A1",
                              .camTarget = "Herd/A1",
                              .camDistance = kNear,
                              .camHeight = kHigh},
                             {.level = 2,
                              .text = "Join Truck With Truck Trailor",
                              .minutes = 3,
                              .seconds = 30,
                              .tokens = {"o+Truck", "k-Truck", "o+VehicleCam", "f+VehicleCam",
                                         "o-AnimalControls", "o+TruckControls"},
                              .arrow = "Targets/T0"},
                             {.level = 3,
                              .text = "Take Goat to the truck",
                              .minutes = 3,
                              .seconds = 30,
                              .tokens = with(loading, {"o+X3"}),
                              .arrow = "X3",
                              .camTarget = "Herd/A2",
                              .camDistance = kNear,
                              .camHeight = kHigh},
                             {.level = 4,
                              .text = "Take Sheep to the truck",
                              .minutes = 3,
                              .seconds = 30,
                              .tokens = with(loading, {"o+X4", "o+X2"}),
                              .arrow = "X4",
                              .camTarget = "Herd/A3",
                              .camDistance = kNear,
                              .camHeight = kHigh},
                             {.level = 5,
                              .text = "Drive truck to the Destination.",
                              .minutes = 5,
                              .seconds = 50,
                              .tokens = {"o+Truck", "o+TruckControls", "f+VehicleCam",
                                         "o+" + trailer, "o+X1", "o+X2", "a-Back"},
                              .arrow = "Targets/T1"},
                         });
}

// Differs from the goat and sheep table in places that are easy to copy wrongly: the loading
// levels hide the arrow instead of aiming it, and level 1 leads "Herd/A4" while the camera follows
// "Herd/A1".
TEST_F(ManagerSetupTest, CamelLevels) {
  const char* fields = R"("next": "X9", "animalcontrolls": "AnimalControls",
      "_playercontrolls": "TruckControls", "rcccam": "VehicleCam", "_targetSheep": "AnimalCam",
      "anim": "Herd/A1", "_1stlevelcow": "Herd/A4", "camal1st": "Herd/A1",
      "camal2nd": "Herd/A2", "camal3rd": "Herd/A3", "firstcamaltruck": "X1",
      "secondcamaltruck": "X2", "seconpositiontruck": "X3", "firstpositiontruck": "X4")";
  const std::string trailer = "Truck/Chassis/Hitch/Trailer";
  // Here the truck must be non-kinematic while loading, the opposite of the goat and sheep and the
  // tiger lists, so the three lists cannot be merged into one.
  const std::vector<std::string> loading = {"o+Truck",          "k-Truck",         "o+AnimalCam",
                                            "o+AnimalControls", "o-TruckControls", "o+" + trailer,
                                            "o-VehicleCam"};
  auto with = [](std::vector<std::string> v, std::vector<std::string> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  runTable<CowManager>(fields, "MCow", "CLevel",
                       {
                           {.level = 1,
                            .text = "Take Camal towards farm",
                            .minutes = 4,
                            .seconds = 30,
                            .tokens = {"o+AnimalControls", "o-TruckControls", "o+AnimalCam",
                                       "o-VehicleCam", "k+Truck"},
                            .anim = "Herd/A4",
                            .camTarget = "Herd/A1",
                            .camDistance = kNear,
                            .camHeight = kHigh},
                           {.level = 2,
                            .text = "Join Truck With Truck Trailor",
                            .minutes = 2,
                            .seconds = 40,
                            .tokens = {"o+Truck", "k-Truck", "o+VehicleCam", "f+VehicleCam",
                                       "o-AnimalControls", "o+TruckControls"},
                            .arrow = "Targets/T0"},
                           {.level = 3,
                            .text = "Take 1st Camal to truck",
                            .minutes = 4,
                            .seconds = 20,
                            .tokens = with(loading, {"o+X3"}),
                            .arrow = "hidden",
                            .camTarget = "Herd/A2",
                            .camDistance = kNear,
                            .camHeight = kHigh},
                           {.level = 4,
                            .text = "Take 2nd Camal to truck",
                            .minutes = 4,
                            .seconds = 20,
                            .tokens = with(loading, {"o+X4", "o+X2"}),
                            .arrow = "hidden",
                            .camTarget = "Herd/A3",
                            .camDistance = kNear,
                            .camHeight = kHigh},
                           {.level = 5,
                            .text = "Drive truck to the Destination.",
                            .minutes = 4,
                            .seconds = 20,
                            .tokens = {"o+Truck", "o+TruckControls", "o+VehicleCam", "f+VehicleCam",
                                       "o+" + trailer, "o+X1", "o+X2", "a-Back"},
                            .arrow = "Targets/T1"},
                       });
}

// The loading levels aim the arrow at the object they switch on, "X3" or "X4". Level 2 expects 60
// seconds as written, without a carry into the minutes.
TEST_F(ManagerSetupTest, TigerLevels) {
  const char* fields = R"("animalcontrolls": "AnimalControls",
      "_playercontrolls": "TruckControls", "rcccam": "VehicleCam", "_targetDeer": "AnimalCam",
      "anim": "Herd/A4", "cheeta1": "Herd/A1", "cheeta2": "Herd/A2", "cheeta3": "Herd/A3",
      "seconpositiontruck": "X3", "firstpositiontruck": "X4", "firstcheetatruck": "X1",
      "secondcheetatruck": "X2")";
  const std::string trailer = "Truck/Chassis/Hitch/Trailer";
  // Kinematic truck as in the goat and sheep list, but no token for the animator on "Back"; only
  // level 5 checks that one, as disabled.
  const std::vector<std::string> loading = {"o+Truck",          "k+Truck",         "o+AnimalCam",
                                            "o+AnimalControls", "o-TruckControls", "o+" + trailer,
                                            "o-VehicleCam"};
  auto with = [](std::vector<std::string> v, std::vector<std::string> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  runTable<DeerManager>(fields, "MDeer", "DLevel",
                        {
                            {.level = 1,
                             .text = "Take Tiger towards Destination",
                             .minutes = 5,
                             .seconds = 30,
                             .tokens = {"o+AnimalControls", "o-TruckControls", "o-VehicleCam",
                                        "o+AnimalCam", "k+Truck"},
                             .anim = "Herd/A1",
                             .camTarget = "Herd/A1",
                             .camDistance = kNear,
                             .camHeight = kHigh},
                            {.level = 2,
                             .text = "Join Truck With Truck Trailor",
                             .minutes = 3,
                             .seconds = 60,
                             .tokens = {"o+Truck", "k-Truck", "o+VehicleCam", "f+VehicleCam",
                                        "o-AnimalControls", "o+TruckControls"},
                             .arrow = "Targets/T0"},
                            {.level = 3,
                             .text = "Take 1st Tiger to truck",
                             .minutes = 5,
                             .seconds = 20,
                             .tokens = with(loading, {"o+X3"}),
                             .arrow = "X3",
                             .camTarget = "Herd/A2",
                             .camDistance = kNear,
                             .camHeight = kHigh},
                            {.level = 4,
                             .text = "Take 2nd Tiger to truck",
                             .minutes = 5,
                             .seconds = 20,
                             .tokens = with(loading, {"o+X4", "o+X2"}),
                             .arrow = "X4",
                             .camTarget = "Herd/A3",
                             .camDistance = kNear,
                             .camHeight = kHigh},
                            {.level = 5,
                             .text = "Drive truck to the Destination.",
                             .minutes = 5,
                             .seconds = 50,
                             .tokens = {"o+Truck", "o+TruckControls", "f+VehicleCam",
                                        "o+" + trailer, "o+X1", "o+X2", "a-Back"},
                             .arrow = "Targets/T1"},
                        });
}

// Levels 1 to 3 have no mission text, so the bar must still be empty once the wait is over, though
// the timer runs. Levels 1, 3 and 4 write only the minutes, and no level may touch the animal
// camera.
TEST_F(ManagerSetupTest, DogLevels) {
  // The truck's dog is wired by its place in the loaded scene, "Truck/Dog". Level 4 expects it to
  // be still there, while level 5 expects the same object at the top level as "Dog".
  const char* fields = R"("rccCamera": "VehicleCam", "anim": "Herd/A4",
      "firstdog": "Herd/A1", "seconddog": "Herd/A2", "truckdog": "Truck/Dog",
      "truckcontrolls": "TruckControls", "Dogcontrols": "AnimalControls", "truckdesti": "X3",
      "arrowlevel5": "X4", "came1": "X5", "came2": "X6", "came3": "X7")";
  const std::string trailer = "Truck/Chassis/Hitch/Trailer";
  // The level key is passed on both to choose the level and to check the out-of-range message,
  // which here must contain "DogLevel 0" and "DogLevel 7".
  runTable<DogManager>(
      fields, "MDog", "DogLevel",
      {
          {.level = 1,
           .text = nullptr,
           .minutes = 2,
           .seconds = 7,
           .tokens = {"o+AnimalControls", "o-TruckControls", "o-VehicleCam", "o+X5", "o-Truck"},
           .arrow = "Targets/T2",
           .anim = "Herd/A1"},
          {.level = 2,
           .text = nullptr,
           .minutes = 5,
           .seconds = 50,
           .tokens = {"o+Truck", "k-Truck", "o+VehicleCam", "f+VehicleCam", "o-AnimalControls",
                      "o+TruckControls"},
           .arrow = "Targets/T0"},
          {.level = 3,
           .text = nullptr,
           .minutes = 2,
           .seconds = 7,
           .tokens = {"o+Truck", "o+AnimalControls", "o-TruckControls", "o-VehicleCam", "o+X6",
                      "o+" + trailer, "o+X3"},
           .arrow = "X3",
           .anim = "Herd/A2"},
          {.level = 4,
           .text = "Take Truck to police station.",
           .minutes = 5,
           .seconds = 7,
           .tokens = {"o+Truck", "f+VehicleCam", "o+Truck/Dog", "a-Back", "o+" + trailer},
           .arrow = "Targets/T1",
           .anim = "Truck/Dog"},
          {.level = 5,
           .text = "Take Dog to near police man",
           .minutes = 2,
           .seconds = 30,
           .tokens = {"o+Truck", "o+X4", "a+Back", "p-Truck", "k+Truck", "o-TruckControls",
                      "o+AnimalControls", "m+Truck/Dog", "k-Truck/Dog", "h+Truck/Dog",
                      "o+Truck/Dog", "o+X7", "o-VehicleCam", "o+" + trailer},
           .arrow = "hidden",
           .anim = "Dog"},  // taken off the truck, where it stood
      });
}

}  // namespace
}  // namespace hh::test
