// The small world behaviours: the guiding arrow, the horse colours, the engine-sound ramp, the
// level-object switch, timed objects, the crash trigger, the deferred collider, the sound
// trigger, the animal name and the two debug probes.

#include "WorldFixture.h"
#include "audio/AudioSource.h"
#include "flow/LevelOutcome.h"
#include "physics/MeshCollider.h"
#include "scene/MeshRenderer.h"
#include "ui/Text.h"
#include "world/ArrowTarget.h"
#include "world/ChosenAnimalName.h"
#include "world/EngineSoundVolume.h"
#include "world/HorseColourChoice.h"
#include "world/LabelTextProbe.h"
#include "world/LevelObjectSwitch.h"

namespace hh::test {
namespace {

using WorldPropsTest = WorldTest;

// The arrow is a child of the truck, so its world position and facing change with the truck as
// well as with the target. Each check compares two unit vectors, whose dot product is 1 only when
// they point the same way.
TEST_F(WorldPropsTest, TheArrowPointsAtItsTargetEveryFrameAsBothMove) {
  load(R"({ "objects": [
    { "name": "Truck", "children": [ { "name": "Arrow", "position": [0, 3, 0],
        "components": [ { "type": "ArrowTarget", "_target": "Farm" } ] } ] },
    { "name": "Farm", "position": [10, 3, 0] },
    { "name": "Zoo", "position": [-5, 3, -5] }
  ] })");
  // Both lambdas read the transforms anew at each call, so they can be reused after every move.
  auto facing = [&] { return at("Truck/Arrow").transform().forward(); };
  auto towards = [&](const char* target) {
    return (at(target).transform().position() - at("Truck/Arrow").transform().position())
        .normalized();
  };
  frames(1);
  EXPECT_NEAR(dot(facing(), towards("Farm")), 1, 1e-4f);
  // The arrow now sits at (3, 3, 3) and the farm 5 m higher, so the arrow has to tilt as well as
  // turn.
  at("Farm").transform().setPosition({0, 8, 20});
  at("Truck").transform().setPosition({3, 0, 3});
  frames(1);
  EXPECT_NEAR(dot(facing(), towards("Farm")), 1, 1e-4f);
  get<ArrowTarget>("Truck/Arrow")._target = &at("Zoo");
  frames(1);
  EXPECT_NEAR(dot(facing(), towards("Zoo")), 1, 1e-4f);
  EXPECT_NEAR(at("Truck/Arrow").transform().up().y, 1, 1e-4f);  // level targets: upright

  engine.destroy(at("Zoo"));  // a lost target: the arrow keeps its facing, one line says so
  frames(1);
  // Taken after the first frame without a target, so the three that follow are compared with the
  // facing the arrow was left in.
  Vec3 kept = facing();
  frames(3);
  EXPECT_EQ(facing(), kept);
  std::vector<std::string> lines = debugLines();
  // Four frames ran without a target, yet the line may appear only once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ArrowTarget: Arrow has no target"), 1);
}

// Every part starts grey, so any other colour shows that a set was applied. The five sets differ
// on purpose: the third has two colours and the fifth none. levelHorses is read by level, counted
// from 1: level 1 shows the first horse, levels 2 and 4 the second, level 3 neither.
constexpr const char* kHorses = R"({ "objects": [
  { "name": "Colours", "components": [ { "type": "materialschangeshorse",
      "_materialh1": [[1, 0, 0]], "_materialh2": [[0, 1, 0]], "_materialh3": [[0, 0, 1], [1, 1, 0]],
      "_materialh4": [[0, 0, 0]], "_materialh5": [],
      "_horse": ["Horse1/Body", "Horse1/Mane"], "_horse2": ["Horse2/Body", "Horse2/Mane"],
      "levelHorses": [1, 2, 0, 2] } ] },
  { "name": "Horse1", "children": [
      { "name": "Body", "components": [ { "type": "MeshRenderer", "materials": [[0.5, 0.5, 0.5]] } ] },
      { "name": "Mane", "components": [ { "type": "MeshRenderer", "materials": [[0.5, 0.5, 0.5]] } ] } ] },
  { "name": "Horse2", "children": [
      { "name": "Body", "components": [ { "type": "MeshRenderer", "materials": [[0.5, 0.5, 0.5]] } ] },
      { "name": "Mane", "components": [ { "type": "MeshRenderer", "materials": [[0.5, 0.5, 0.5]] } ] } ] }
] })";

class HorseColourTest : public WorldTest {
 protected:
  std::vector<Color> colours(const std::string& path) { return get<MeshRenderer>(path).materials; }
};

TEST_F(HorseColourTest, SavedColoursAreAppliedOnTheFirstFrame) {
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  // A saved number counts the sets from 1, and 0 means no choice. The row {3, 1} gives Horse1 both
  // colours of the third set, so its single grey material becomes a list of two, and gives Horse2
  // the red of the first set.
  struct Case {
    int saved1, saved2;
    std::vector<Color> horse1, horse2;
  };
  const Case cases[] = {
      {0, 0, {grey}, {grey}},
      {3, 1, {{0, 0, 1, 1}, {1, 1, 0, 1}}, {{1, 0, 0, 1}}},
      {7, -1, {grey}, {grey}},         // out of range: the scene's look
      {5, 4, {grey}, {{0, 0, 0, 1}}},  // an empty set is not applied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.saved1) + "/" + std::to_string(c.saved2));
    // Clearing the scene brings back the grey parts for each row. The numbers are saved before
    // loading because they are to be applied on the first frame.
    engine.clearScene();
    setInt("horse1cl", c.saved1);
    setInt("horse1cl2", c.saved2);
    load(kHorses);
    frames(1);
    for (const char* part : {"Body", "Mane"}) {
      EXPECT_EQ(colours(std::string("Horse1/") + part), c.horse1);
      EXPECT_EQ(colours(std::string("Horse2/") + part), c.horse2);
    }
  }
}

TEST_F(HorseColourTest, TheChoiceWrapsAndDressesTheHorseOfTheLevelPlayed) {
  load(kHorses);
  frames(1);
  auto& choice = get<HorseColourChoice>("Colours");
  // Reading the lines also empties them, so the next read holds only what the five calls write.
  debugLines();
  // The index runs from 0 to 4, one for each set, and the fifth call brings it back to 0.
  for (int i = 0; i < 5; ++i)
    choice.countadd();
  EXPECT_EQ(debugLines(), (std::vector<std::string>{"1", "2", "3", "4", "0"}));

  // Level 1 belongs to the first horse. What is saved is the index plus one, so index 0 is stored
  // as 1 under horse1cl.
  setInt("HLevel", 1);
  choice.firstmaterial();  // index 0: set 1
  EXPECT_EQ(colours("Horse1/Mane"), (std::vector<Color>{{1, 0, 0, 1}}));
  EXPECT_EQ(getInt("horse1cl"), 1);

  // Index 1 on level 2 dresses the second horse in set 2 and saves under horse1cl2; the first
  // horse's key must keep its 1.
  choice.countadd();
  setInt("HLevel", 2);
  choice.firstmaterial();
  EXPECT_EQ(colours("Horse2/Body"), (std::vector<Color>{{0, 1, 0, 1}}));
  EXPECT_EQ(getInt("horse1cl2"), 2);
  EXPECT_EQ(getInt("horse1cl"), 1);

  // The index still moves on in each pass, from 1 to 4, but with no horse to dress neither the
  // saved number nor the colours may change.
  for (int level : {3, 5, 0}) {  // a level that shows neither horse, one past the list, none
    setInt("HLevel", level);
    choice.countadd();
    choice.firstmaterial();
    EXPECT_EQ(getInt("horse1cl2"), 2);
    EXPECT_EQ(colours("Horse2/Body"), (std::vector<Color>{{0, 1, 0, 1}}));
  }

  setInt("HLevel", 4);  // the data says level 4 shows the second horse
  choice.firstmaterial();
  // The number is saved even though the fifth set holds no colours.
  EXPECT_EQ(getInt("horse1cl2"), 5);  // the index moved on three times: set 5
  EXPECT_EQ(getInt("horse1cl"), 1);
}

class EngineSoundTest : public WorldTest {
 protected:
  // The volume is set after loading and before any frame runs, so a ramp starts exactly from vol.
  // The reference belongs to the loaded scene and must not be used after clearScene.
  EngineSoundVolume& engineSound(float vol) {
    load(R"({ "objects": [ { "name": "Truck", "components": [
        { "type": "AudioSource", "enabled": false }, { "type": "Race_UpDown" } ] } ] })");
    auto& r = get<EngineSoundVolume>("Truck");
    r.vol = vol;
    return r;
  }
  AudioSource& source() { return get<AudioSource>("Truck"); }
};

TEST_F(EngineSoundTest, SpeedingUpRampsToItsTopAndBrakingLetsItFall) {
  // The control is a pointer to a member function, so one loop can work all three pedals. The rows
  // show a pace of about 0.1 per second both ways: 0.3 becomes 0.4 after a second and would reach
  // 1.3 after ten if it did not stop near 0.6. Falling ends at 0.3, from 0.6 and from 0.45 alike.
  struct Case {
    const char* what;
    float start;
    void (EngineSoundVolume::*control)();
    float after1s, after10s;
  };
  const Case cases[] = {
      {"speeding up", 0.3f, &EngineSoundVolume::Speed_inc, 0.4f, 0.61f},
      {"from silence it never rises", 0, &EngineSoundVolume::Speed_inc, 0, 0},
      {"braking", 0.6f, &EngineSoundVolume::Speed_dec, 0.5f, 0.30f},
      {"no sound pedal", 0.45f, &EngineSoundVolume::NoSs, 0.35f, 0.30f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.clearScene();
    EngineSoundVolume& r = engineSound(c.start);
    (r.*c.control)();
    runFor(1.01);
    EXPECT_NEAR(r.vol, c.after1s, 0.011f);
    runFor(9);
    EXPECT_NEAR(r.vol, c.after10s, 0.006f);
    // Compared exactly, since the source is to carry the ramp's own value and not a rounded one.
    EXPECT_EQ(source().volume, r.vol);
  }
}

TEST_F(EngineSoundTest, TheMusicKeyDecidesWhetherTheSoundPlays) {
  EngineSoundVolume& r = engineSound(0.3f);
  // The source starts disabled, so this first call shows only that it is not switched on.
  // Switching off is proved by the last call, after 0 has enabled it.
  setInt("Music", 1);
  r.Speed_inc();
  EXPECT_FALSE(source().enabled());
  EXPECT_FALSE(r.Race);
  // With 2 the call leaves Race unset as well; only 0 sets it here.
  setInt("Music", 2);
  r.Speed_inc();
  EXPECT_FALSE(r.Race);
  setInt("Music", 0);
  r.Speed_inc();
  EXPECT_TRUE(source().enabled());
  EXPECT_TRUE(r.Race);
  EXPECT_FALSE(r.Break);
  setInt("Music", 1);
  r.Speed_inc();
  EXPECT_FALSE(source().enabled());
  EXPECT_TRUE(r.Race);  // the flags stay as they were
}

TEST_F(EngineSoundTest, AReactivationKeepsOneRamp) {
  EngineSoundVolume& r = engineSound(0.3f);
  r.Speed_inc();
  // Each switch off and on could leave the old ramp running beside a new one. Several together
  // would raise the volume by more than the 0.1 that one adds in a second.
  for (int i = 0; i < 3; ++i) {
    at("Truck").setActive(false);
    frames(1);
    at("Truck").setActive(true);
  }
  // Read after the loop, so that any rise during the switching does not count.
  float from = r.vol;
  runFor(1.0);
  EXPECT_NEAR(r.vol - from, 0.1f, 0.011f);
}

TEST_F(WorldPropsTest, TheLevelSwitchShowsTheFirstEntryOnly) {
  // L0 starts hidden and the others shown, so each must change. The null comes before L2, which
  // proves that a missing entry is reported and the rest are still handled.
  load(R"({ "objects": [
    { "name": "Switch", "components": [ { "type": "transparenteffect", "_levels": ["L0", "L1", null, "L2"] } ] },
    { "name": "L0", "active": false }, { "name": "L1" }, { "name": "L2" } ] })");
  ASSERT_EQ(LevelObjectSwitch::inst.get(), &get<LevelObjectSwitch>("Switch"));
  LevelObjectSwitch::inst.get()->_transparenteffect();
  EXPECT_TRUE(active("L0"));
  EXPECT_FALSE(active("L1"));
  EXPECT_FALSE(active("L2"));
  EXPECT_TRUE(logged(debugLines(), "missing reference: transparenteffect: _levels[2]"));
}

TEST_F(WorldPropsTest, TimedObjectsActOnceForEveryActivation) {
  load(R"({ "objects": [
    { "name": "Hint", "components": [ { "type": "Obj_off" } ] },
    { "name": "Teller", "components": [ { "type": "On_Obj", "txt": "Label" } ] },
    { "name": "Label", "active": false, "components": [ { "type": "Text" } ] } ] })");
  // Checked at 3.9 s and 4.1 s, on either side of the hint's four seconds.
  runFor(3.9);
  EXPECT_TRUE(active("Hint"));
  runFor(0.2);
  EXPECT_FALSE(active("Hint"));
  // The hint's wait starts over here, at 4.1 s, and ends near 8.1 s. The checks at 7.9 s and 8.2 s
  // therefore frame both that and the label's appearance.
  at("Hint").setActive(true);
  runFor(3.8);
  EXPECT_TRUE(active("Hint"));
  EXPECT_FALSE(active("Label"));
  runFor(0.3);
  EXPECT_FALSE(active("Hint"));
  EXPECT_TRUE(active("Label"));  // 8.2 s after the scene came alive

  engine.setTimeScale(0);  // both wait on scaled time
  at("Hint").setActive(true);
  runFor(10);
  EXPECT_TRUE(active("Hint"));
}

TEST_F(WorldPropsTest, ACrashWithTheTruckFailsTheLevelOnce) {
  // The body starts above the wall and falls on it within the second. The %s is filled in by
  // snprintf below, so any other percent sign added to this text must be doubled.
  constexpr const char* kWall = R"({ "objects": [
    { "name": "Flow", "components": [ { "type": "LevelOutcome" } ] },
    { "name": "Wall", "components": [ { "type": "BoxCollider", "size": [10, 1, 10] },
                                      { "type": "Gameover", "gameover": "Crashed" } ] },
    { "name": "Crashed", "active": false },
    { "name": "Done", "active": false },
    { "name": "Body", "tag": "%s", "position": [0, 2, 0],
      "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] })";
  struct Case {
    const char* tag;
    bool completedFirst;
    bool crashed;
  };
  // The tag must match in case, so "player" falls on the wall without failing the level. In the
  // last row the level is already completed, and the same crash no longer counts.
  const Case cases[] = {{"Player", false, true}, {"player", false, false}, {"Player", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.completedFirst ? " after completion" : ""));
    engine.clearScene();
    // A crash leaves the time scale at 0. Without this reset the next body would hang in the air
    // and its row would prove nothing.
    engine.setTimeScale(1);
    // The buffer must hold the whole scene: snprintf cuts the text at 1023 characters, which would
    // leave the JSON incomplete.
    char text[1024];
    std::snprintf(text, sizeof text, kWall, c.tag);
    load(text);
    // Completed before any frame runs, and so before the body can land.
    if (c.completedFirst) LevelOutcome::completeLevel(engine, &at("Done"), {});
    runFor(1);
    EXPECT_EQ(active("Crashed"), c.crashed);
    EXPECT_EQ(engine.timeScale(), c.crashed ? 0.0f : 1.0f);
  }
}

TEST_F(WorldPropsTest, TheDeferredColliderArrivesAfterAFifthOfASecond) {
  load(R"({ "objects": [ { "name": "Barn", "components": [
      { "type": "MeshRenderer", "shape": "box" }, { "type": "addcollider" } ] } ] })");
  runFor(0.18);
  // Asked through getComponent because get throws when there is none. The two checks fall at 0.18
  // s and 0.23 s, around the fifth of a second.
  EXPECT_EQ(at("Barn").getComponent<MeshCollider>(), nullptr);
  runFor(0.05);
  auto* mesh = at("Barn").getComponent<MeshCollider>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->convex());
  EXPECT_TRUE(mesh->inflateMesh());
  // The collider gets one step before it is expected in the physics world.
  steps(1);
  EXPECT_TRUE(mesh->inWorld());
}

TEST_F(WorldPropsTest, TheSoundTriggerAnswersTheLowerCasePlayerOnly) {
  load(R"({ "objects": [
    { "name": "Pen", "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
        { "type": "AudioSource", "enabled": false }, { "type": "SheeepSound" } ] },
    { "name": "Quiet", "position": [20, 0, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] }, { "type": "SheeepSound" } ] },
    { "name": "Truck", "tag": "Player", "position": [0, 0, 20], "components": [
        { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" } ] },
    { "name": "Walker", "tag": "player", "position": [0, 0, -20], "components": [
        { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" } ] } ] })");
  // One step with both bodies outside, so that moving them in afterwards counts as entering.
  steps(1);
  at("Truck").transform().setPosition({0, 0, 0});
  steps(2);
  EXPECT_FALSE(get<AudioSource>("Pen").enabled());
  // The truck is still in the pen, so the sound coming on now can only be due to the walker.
  at("Walker").transform().setPosition({0, 0, 0});
  steps(2);
  EXPECT_TRUE(get<AudioSource>("Pen").enabled());
  at("Walker").transform().setPosition({20, 0, 0});  // a trigger without a sound: nothing
  steps(2);
}

TEST_F(WorldPropsTest, TheAnimalNameIsKeptEveryThirdOfASecond) {
  load(R"({ "objects": [ { "name": "Names", "components": [
      { "type": "codeforanimal", "Name_Of_Animal": "Horse" } ] } ] })");
  frames(1);
  EXPECT_EQ(engine.prefs().getString("Name"), "Horse");
  // The stored name is overwritten after this call, so a Zebra found later must come from the
  // timed write and not from the call itself.
  get<ChosenAnimalName>("Names").Name_Get("Zebra");
  engine.prefs().setString("Name", "Mule");  // rewritten from the name held
  // At 0.25 s the next write is not yet due; at 0.35 s a third of a second has passed.
  runFor(0.25);
  EXPECT_EQ(engine.prefs().getString("Name"), "Mule");
  runFor(0.1);
  EXPECT_EQ(engine.prefs().getString("Name"), "Zebra");
}

TEST_F(WorldPropsTest, TheParkingGaugeIsHiddenThroughTheTruck) {
  constexpr const char* kGauge = R"({ "objects": [
    { "name": "Truck", "components": [ { "type": "playerscript", "parkingimgg": "Frame", "_parkingimg": "Fill" } ] },
    { "name": "Frame", "components": [ { "type": "Image" } ] },
    { "name": "Fill", "components": [ { "type": "Image" } ] },
    { "name": "Hider", "active": false, "components": [ { "type": "Off_Park" } ] } ] })";
  load(kGauge);
  frames(1);
  // The hider starts inactive so that the truck has had a frame before it is needed. No frame runs
  // before the checks: activation alone must hide both images.
  at("Hider").setActive(true);
  EXPECT_FALSE(active("Frame"));
  EXPECT_FALSE(active("Fill"));

  engine.clearScene();  // no truck any more: one line, nothing else
  // This hider is active from the start, so loading is enough to make it look for the truck.
  load(R"({ "objects": [ { "name": "Hider", "components": [ { "type": "Off_Park" } ] } ] })");
  EXPECT_TRUE(logged(debugLines(), "missing reference: Off_Park: playerscript.playerinst"));
}

TEST_F(WorldPropsTest, TheProbesWriteTheirLines) {
  load(R"({ "objects": [
    { "name": "Numbers", "components": [ { "type": "testing" } ] },
    { "name": "Label", "components": [ { "type": "Text", "text": "x" }, { "type": "teststring", "_text": "Label" } ] } ] })");
  frames(1);
  std::vector<std::string> lines = debugLines();
  // Lines written before the probe's are skipped. If "min2" were missing, the distance would be 0
  // and the comparison below would fail on an empty list.
  auto first = std::find(lines.begin(), lines.end(), "min2");
  ASSERT_LE(std::distance(first, lines.end()), 4);
  EXPECT_EQ(std::vector<std::string>(first, lines.end()),
            (std::vector<std::string>{"min2", "max35", "secondmax28", "secondmin23"}));
  // The first frame replaced the "x" given in the scene.
  EXPECT_EQ(get<Text>("Label").text, "Orvel");
  // A new text shows that _gettext reads the label as it stands at the call, then both saves it
  // and writes it out.
  get<Text>("Label").text = "Zoo";
  get<LabelTextProbe>("Label")._gettext();
  EXPECT_EQ(engine.prefs().getString("text"), "Zoo");
  EXPECT_EQ(debugLines(), std::vector<std::string>{"Zoo"});
}

}  // namespace
}  // namespace hh::test
