// The handler and led-animal controllers: each physics step from the joystick axes, the keys and
// the direction flags, the animator parameters and clips, the actions and their routines, the
// upright hold and the trigger reactions.

#include "WorldFixture.h"
#include "audio/AudioSource.h"
#include "physics/Rigidbody.h"
#include "scene/Animation.h"
#include "scene/Animator.h"
#include "scene/MeshRenderer.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "world/HandlerController.h"
#include "world/LedAnimalController.h"

namespace hh::test {
namespace {

// moveSpeed 5 and turnSpeed 100 make one 0.02 s step 0.1 m or 2 degrees.
constexpr const char* kHandler = R"({ "objects": [
  { "name": "Handler", "components": [
      { "type": "Rigidbody", "useGravity": false, "freezeRotation": true },
      { "type": "BoxCollider" },
      { "type": "Animator" },
      { "type": "Human_Controller", "moveSpeed": 5, "turnSpeed": 100 } ] }
] })";

// The horse carries its rigid body on the root and its "animal" collider on the child Body, so
// zones are entered by the child while the controller sits on the parent. The two zones stand 30 m
// off on different axes, far beyond the metre or so the walking tests cover. The Sounds source
// starts disabled and the Marker has two materials, so a reaction shows as a change from these
// values.
constexpr const char* kAnimal = R"({ "objects": [
  { "name": "Horse", "components": [
      { "type": "Rigidbody", "useGravity": false, "freezeRotation": true },
      { "type": "Animation", "clip": "Idle" },
      { "type": "AudioSource" },
      { "type": "Human_Controller1", "moveSpeed": 5, "turnSpeed": 100,
        "walk": "hooves", "_up": "neigh", "kick": "snort" } ],
    "children": [ { "name": "Body", "tag": "animal", "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "Sounds", "tag": "animalsounds", "position": [0, 0, 30], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
      { "type": "AudioSource", "enabled": false } ] },
  { "name": "Parking", "tag": "parking", "position": [30, 0, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] } ],
    "children": [ { "name": "In" }, { "name": "Out" },
                  { "name": "Marker", "components": [
                      { "type": "MeshRenderer", "materials": [[1, 1, 1], [0, 0, 1]] } ] } ] }
] })";

// Stick and run values for one step. Fields left out are zero, so an empty Input3 is everything at
// rest.
struct Input3 {
  float vertical = 0, horizontal = 0, run = 0;
};

class ControllerTest : public WorldTest {
 protected:
  // Writes all three axes each time, so a call replaces the whole earlier input; axes({}) is how
  // the tests let go of the stick.
  void axes(Input3 in) {
    engine.input().setAxis("Vertical", in.vertical);
    engine.input().setAxis("Horizontal", in.horizontal);
    engine.input().setAxis("run", in.run);
  }
  Vec3 position(const char* path) { return at(path).transform().position(); }
  // Euler angles can read a small left turn as just under a full circle. Angles over 180 are
  // brought down by 360, so 358 becomes -2 and can be compared with a signed turn.
  float yaw(const char* path) {
    float y = at(path).transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

// Checks one physics step for each input, alone or with the run axis. Any deflection gives the
// full step: -0.3 on the stick still moves 5 * 0.02 = 0.1 m, and 0.05 sideways still turns 100 *
// 0.02 = 2 degrees.
TEST_F(ControllerTest, HandlerStepsFromAxesAndFlagsWithItsAnimatorParameters) {
  struct Case {
    const char* what;
    Input3 in;
    // The direction flag's setter to call before the step; null when the axes alone drive the
    // case.
    void (HandlerController::*button)();
    // The move along world z and the turn in degrees. World z is the handler's forward only
    // because each case starts in a fresh scene, unturned.
    float dz, dyaw;
    // The animator parameters after the step. The flags alone leave both false; walk comes from a
    // forward stick or from the run axis, even when the step only turns.
    bool walk, back;
  };
  const Case cases[] = {
      {"stick forward", {1, 0, 0}, nullptr, 0.1f, 0, true, false},
      {"stick back", {-0.3f, 0, 0}, nullptr, -0.1f, 0, false, true},
      {"a little right turns at full speed", {0, 0.05f, 0}, nullptr, 0, 2, false, false},
      {"a little left", {0, -0.05f, 0}, nullptr, 0, -2, false, false},
      {"forward flag with the stick at rest",
       {0, 0, 0},
       &HandlerController::_forwad,
       0.1f,
       0,
       false,
       false},
      {"forward flag while running", {0, 0, 1}, &HandlerController::_forwad, 0.1f, 0, true, false},
      {"backward flag", {0, 0, 0}, &HandlerController::_backward, -0.1f, 0, false, false},
      {"left flag turns like a positive axis",
       {0, 0, 0},
       &HandlerController::_left,
       0,
       2,
       false,
       false},
      {"right flag turns like a negative axis",
       {0, 0, 1},
       &HandlerController::_right,
       0,
       -2,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.clearScene();
    load(kHandler);
    auto& handler = get<HandlerController>("Handler");
    steps(1);  // first frame: the animator and the body are found
    axes(c.in);
    if (c.button) (handler.*c.button)();
    Vec3 from = position("Handler");
    steps(1);
    EXPECT_NEAR(position("Handler").z - from.z, c.dz, 1e-4f);
    EXPECT_NEAR(yaw("Handler"), c.dyaw, 1e-3f);
    EXPECT_EQ(get<Animator>("Handler").getBool("walk"), c.walk);
    EXPECT_EQ(get<Animator>("Handler").getBool("back"), c.back);
    // One call clears whichever of the four flags was set; the step after it shows that none is
    // raised again.
    handler._upstate();
    axes({});
    steps(1);
    EXPECT_FALSE(handler.forward || handler.backward || handler.left || handler.right);
  }
}

// At 2 degrees a step, 45 steps make 90 degrees. Steps of 0.1 m along that turn trace a quarter
// circle of about 0.1 / 0.0349 = 2.87 m radius, so x and z both end near 2.87. Moving along the
// first facing instead would leave x at 0.
TEST_F(ControllerTest, HandlerMovesAlongItsFacingAfterTurning) {
  load(kHandler);
  steps(1);
  axes({1, 1, 0});  // forward then right, every step: each move starts from the last facing
  steps(45);
  EXPECT_NEAR(yaw("Handler"), 90, 1e-2f);
  Vec3 p = position("Handler");
  EXPECT_GT(p.x, 2.5f);  // it curved to the right
  EXPECT_GT(p.z, 2.5f);
}

TEST_F(ControllerTest, KeysTurnOnlyInTheFrameTheyWentDown) {
  for (const char* who : {"Handler", "Horse"}) {
    for (const char* key : {"A", "D"}) {
      SCOPED_TRACE(std::string(who) + " " + key);
      engine.clearScene();
      load(who == std::string("Handler") ? kHandler : kAnimal);
      steps(1);
      // Three physics steps of 2 degrees each, negative to the left.
      float turn = key == std::string("A") ? -6 : 6;
      engine.input().pressKey(key, true);  // held from here on
      // The key counts as newly pressed for the whole frame, so each of the frame's three physics
      // steps turns.
      frames(1, 0.06);                     // one frame of three physics steps
      EXPECT_NEAR(yaw(who), turn, 1e-2f);
      steps(10);
      EXPECT_NEAR(yaw(who), turn, 1e-2f);  // holding it does not keep turning
      engine.input().releaseKey(key);
      // A step with the key up separates the two presses, so the next one counts as going down
      // anew.
      steps(1);
      engine.input().pressKey(key);  // a tap in a frame of one step
      steps(3);
      // The tap adds a single 2 degree step to the earlier 6, making 8, which is 6 * 4 / 3. The
      // two later steps add nothing.
      EXPECT_NEAR(yaw(who), turn * 4 / 3, 1e-2f);
    }
  }
}

// Under the level's "Get ready" cover the controls of play are hidden: neither the stick nor
// keys nor a pad (they write the same axes) nor a held direction button move anyone.
TEST_F(ControllerTest, HiddenControlsMoveNeitherTheHandlerNorTheAnimal) {
  for (const char* who : {"Handler", "Horse"}) {
    SCOPED_TRACE(who);
    const bool handler = who == std::string("Handler");
    engine.clearScene();
    load(handler ? kHandler : kAnimal);
    GameObject& controls = engine.createObject("Controls");
    if (handler) {
      // The controller obeys input only while the object it holds here is active, so hiding that
      // one object silences axes, keys and flags together.
      get<HandlerController>(who).controls = &controls;
    } else {
      get<LedAnimalController>(who).controls = &controls;
    }
    // Runs once with the controls showing and no input, so the controller has had its first frame
    // before they are hidden.
    steps(1);
    controls.setActive(false);
    axes({1, 1, 1});
    engine.input().pressKey("D");
    if (handler) get<HandlerController>(who)._forwad();
    steps(3);
    EXPECT_NEAR(position(who).z, 0, 1e-5f);
    EXPECT_NEAR(yaw(who), 0, 1e-3f);
    if (handler) {
      EXPECT_FALSE(get<Animator>(who).getBool("walk"));
    }
    controls.setActive(true);
    // The axes were never reset, so the input held under the cover takes effect in the first step
    // after the controls return.
    steps(1);
    EXPECT_GT(position(who).z, 0.05f) << "shown again, the controls move it";
    // The next round's first step runs before its controls are hidden; a stick left deflected
    // could move that body off the zero position checked later.
    axes({});
  }
}

// Unlike the handler, the animal turns a backward pull into a full forward step, and the sideways
// axis must exceed 0.8 in size: exactly 0.8 does nothing, 0.81 turns the full 2 degrees. Turning
// on the spot plays the walking clip too.
TEST_F(ControllerTest, AnimalWalksOnlyForwardAndTurnsOnlyPastTheDeadZone) {
  struct Case {
    const char* what;
    Input3 in;
    float dz, dyaw;
    const char* clip;
  };
  const Case cases[] = {
      {"stick forward", {1, 0, 0}, 0.1f, 0, "Walk"},
      {"stick pulled back walks forward at full speed", {-0.2f, 0, 0}, 0.1f, 0, "Walk"},
      {"right at the dead zone's edge", {0, 0.8f, 0}, 0, 0, "Idle"},
      {"left at the dead zone's edge", {0, -0.8f, 0}, 0, 0, "Idle"},
      {"right past it", {0, 0.81f, 0}, 0, 2, "Walk"},
      {"left past it", {0, -0.81f, 0}, 0, -2, "Walk"},
      {"stick at rest", {0, 0, 0}, 0, 0, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.clearScene();
    load(kAnimal);
    steps(1);
    axes(c.in);
    Vec3 from = position("Horse");
    steps(1);
    EXPECT_NEAR(position("Horse").z - from.z, c.dz, 1e-4f);
    EXPECT_NEAR(yaw("Horse"), c.dyaw, 1e-3f);
    EXPECT_EQ(get<Animation>("Horse").clip, c.clip);
    axes({});
  }
}

TEST_F(ControllerTest, WalkingSoundLoopsAtHalfPitchAndGoesOnWhenTheStickIsReleased) {
  load(kAnimal);
  steps(1);
  auto& sound = get<AudioSource>("Horse");
  // Switched off first, so that finding it on after the step shows that walking enabled it.
  sound.setEnabled(false);
  axes({-1, 0, 0});
  steps(1);
  EXPECT_TRUE(sound.enabled());
  EXPECT_EQ(sound.clip, "hooves");
  EXPECT_EQ(sound.pitch, 0.5f);
  EXPECT_TRUE(sound.loop);
  axes({});
  Vec3 at = position("Horse");
  steps(20);
  EXPECT_EQ(position("Horse"), at);                 // released: it stands
  EXPECT_EQ(get<Animation>("Horse").clip, "Walk");  // but nothing returns it to rest
  EXPECT_TRUE(sound.enabled());
}

TEST_F(ControllerTest, ActionsPlayTheirClipAndSoundAndReturnToRestOnScaledTime) {
  load(kAnimal);
  steps(1);
  auto& horse = get<LedAnimalController>("Horse");
  auto& sound = get<AudioSource>("Horse");
  auto& clip = get<Animation>("Horse");
  // Empties the log, so the "work" line looked for below can only come from the action.
  Log::drain();

  horse._downstate();
  EXPECT_EQ(clip.clip, "Up");
  EXPECT_EQ(sound.lastOneShot(), "neigh");
  EXPECT_EQ(sound.pitch, 1.0f);
  EXPECT_FALSE(sound.loop);
  EXPECT_TRUE(horse.checksound);
  EXPECT_TRUE(logged(debugLines(), "work"));
  // Just short of the 2.7 s after which the rearing ends. The second at time scale 0 adds nothing
  // to this, and the 0.2 s after it brings the total to 2.8.
  runFor(2.6);
  EXPECT_EQ(clip.clip, "Up");
  engine.setTimeScale(0);  // the return waits on scaled time
  runFor(1);
  EXPECT_EQ(clip.clip, "Up");
  engine.setTimeScale(1);
  runFor(0.2);
  EXPECT_EQ(clip.clip, "Idle");
  EXPECT_FALSE(sound.enabled());

  // The end of the rearing left the source disabled, so the kick has to enable it again before its
  // own sound. The kick's return comes sooner, within 1.1 s.
  horse.Kick();
  EXPECT_EQ(clip.clip, "Kick");
  EXPECT_EQ(sound.lastOneShot(), "snort");
  EXPECT_TRUE(sound.enabled());
  runFor(1.1);
  EXPECT_EQ(clip.clip, "Idle");
  EXPECT_FALSE(sound.enabled());

  // After an action the next forward step starts the walking sound again.
  axes({1, 0, 0});
  steps(1);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_FALSE(horse.checksound);
  axes({});

  // Unlike the two actions, this one has no wait: the walking clip and sound stop within the call.
  horse.up();
  EXPECT_EQ(clip.clip, "Idle");
  EXPECT_FALSE(sound.enabled());
}

// Each press starts its own routine and does not cancel the one running. At 2.8 s the second
// rearing is only 0.8 s old, yet the first routine's end at 2.7 s has already put the clip to rest
// and switched off the sound.
TEST_F(ControllerTest, AnEarlierActionsRoutineEndsTheLaterOnesSound) {
  load(kAnimal);
  steps(1);
  auto& horse = get<LedAnimalController>("Horse");
  horse._downstate();
  runFor(2);
  horse._downstate();  // pressed again before the first one's 2.7 s are up
  runFor(0.8);         // 2.8 s after the first press
  EXPECT_EQ(get<Animation>("Horse").clip, "Idle");
  EXPECT_FALSE(get<AudioSource>("Horse").enabled());
}

// Follows a press from the Button through HorseManager to the animal's controller. The lock runs
// on time, not on the clip: after the release the horse is at rest at once, but a press 1 s in is
// still refused, and one at 1 + 1.8 = 2.8 s is taken.
TEST_F(ControllerTest, ActionButtonsDriveTheLedAnimalAndLockWhileItActs) {
  play(kModes[kHorse], 4, 4);
  load(R"({ "objects": [
    { "name": "Horse", "components": [ { "type": "Animation", "clip": "Idle" }, { "type": "AudioSource" },
        { "type": "Human_Controller1", "_up": "neigh", "kick": "snort" } ] },
    { "name": "Manager", "components": [ { "type": "HorseManager", "anim": "Horse",
        "upbtn": "Up", "kickbtn": "Kick" } ] },
    { "name": "Up", "components": [ { "type": "Button",
        "onPress": [ { "target": "Manager", "call": "HorseManager._upmovehorse" } ],
        "onRelease": [ { "target": "Manager", "call": "HorseManager._idle" } ] } ] },
    { "name": "Kick", "components": [ { "type": "Button",
        "onPress": [ { "target": "Manager", "call": "HorseManager._kickhorse" } ] } ] } ] })");
  frames(2);
  auto& up = get<Button>("Up");
  auto& kick = get<Button>("Kick");
  auto& clip = get<Animation>("Horse");
  ASSERT_TRUE(up.press());
  EXPECT_EQ(clip.clip, "Up");
  // Locked while it rears, but the release of the press comes through: back to rest at once.
  EXPECT_TRUE(up.release());
  EXPECT_EQ(clip.clip, "Idle");
  runFor(1);
  EXPECT_FALSE(up.press());
  EXPECT_EQ(clip.clip, "Idle");
  runFor(1.8);
  EXPECT_EQ(clip.clip, "Idle");
  EXPECT_TRUE(up.press());  // unlocked: it rears again
  EXPECT_EQ(clip.clip, "Up");
  // Lets the second rearing run out, so neither its lock nor its routine reaches into the kick
  // below.
  runFor(2.8);

  ASSERT_TRUE(kick.press());
  EXPECT_EQ(clip.clip, "Kick");
  EXPECT_EQ(get<AudioSource>("Horse").lastOneShot(), "snort");
  // The kick's lock is shorter: still held at 0.9 s, gone at 1.1 s.
  runFor(0.9);
  EXPECT_FALSE(kick.press());
  runFor(0.2);
  EXPECT_TRUE(kick.interactable);
  EXPECT_EQ(clip.clip, "Idle");
}

TEST_F(ControllerTest, DisabledAnimalStaysAndIsHeldUprightOnlyWhileEnabled) {
  load(kAnimal);
  steps(1);
  auto& horse = get<LedAnimalController>("Horse");
  at("Horse").transform().setEulerAngles({20, 45, 10});
  // One frame takes out the pitch and roll but keeps the heading of 45 degrees.
  frames(1);
  Vec3 e = at("Horse").transform().eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  EXPECT_NEAR(e.y, 45, 1e-3f);

  horse.setEnabled(false);
  axes({1, 1, 0});
  Vec3 from = position("Horse");
  steps(10);
  EXPECT_EQ(position("Horse"), from);
}

TEST_F(ControllerTest, AnimalTurnsOnASoundZoneAndMarksTheParkingOnlyWhereItsDataSaysSo) {
  struct Case {
    bool marksParking;
    ModeIndex mode;
    int level;
    bool yellow;
  };
  // What the level played is does not matter: the controller's data decides.
  const Case cases[] = {{true, kHorse, 2, true},
                        {true, kTiger, 1, true},
                        {false, kHorse, 1, false},
                        {false, kCamel, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModes[c.mode].modeKey) + " " + std::to_string(c.level) +
                 (c.marksParking ? " marking" : ""));
    engine.clearScene();
    play(kModes[c.mode], c.level, c.level);
    std::string scene = kAnimal;
    if (c.marksParking) {
      // The 15 is the length of the text being replaced, quotes and space included, and must
      // change with it. The text has to match kAnimal exactly: if it were not found, replace would
      // throw std::out_of_range. As the controller's last field, it can be followed by another.
      scene.replace(scene.find("\"kick\": \"snort\""), 15,
                    "\"kick\": \"snort\", \"marksParking\": true");
    }
    load(scene.c_str());
    steps(1);
    // Sets the horse down in the middle of the zone, which reaches 2 m to each side, instead of
    // walking it there.
    at("Horse").transform().setPosition({30, 0, 0});  // into the parking zone
    steps(3);
    auto& marker = get<MeshRenderer>("Parking/Marker");
    EXPECT_EQ(marker.materials[0] == (Color{1, 0.92f, 0.016f, 1}), c.yellow);
    EXPECT_EQ(marker.materials[1], (Color{0, 0, 1, 1}));  // only the first material
  }
  // Goes on with the last case's scene, where the parking is not marked; the sound zone reacts all
  // the same.
  get<LedAnimalController>("Horse").setEnabled(false);  // reactions run while disabled too
  at("Horse").transform().setPosition({0, 0, 30});
  steps(2);
  EXPECT_TRUE(get<AudioSource>("Sounds").enabled());
}

// The controllers stand on objects with no body, clip or sound. Five steps with the stick pushed
// must log each missing body once, not five times, and the two actions must return without adding
// another report.
TEST_F(ControllerTest, MissingPartsAreReportedOnceAndNothingMoves) {
  load(R"({ "objects": [ { "name": "Horse", "components": [ { "type": "Human_Controller1" } ] },
                         { "name": "Man", "components": [ { "type": "Human_Controller" } ] } ] })");
  axes({1, 1, 0});
  steps(5);
  get<LedAnimalController>("Horse")._downstate();
  get<LedAnimalController>("Horse").Kick();
  std::vector<std::string> lines = debugLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Human_Controller1: no rigid body on Horse"), 1);
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "Human_Controller: no rigid body to move on Man"), 1);
  EXPECT_EQ(at("Horse").transform().position(), Vec3{});
}

}  // namespace
}  // namespace hh::test
