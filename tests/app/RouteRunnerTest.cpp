// A walkthrough route's steps, read from level data and played through a player's inputs alone:
// the truck driven on its pedals and a walker on the stick reach targets in every direction in
// closed loop, held and tapped buttons see exactly a finger's presses, waits end when their
// object shows, and a step that cannot end gets the route stuck with a message.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/PlayerInputs.h"
#include "app/RouteRunner.h"
#include "flow/WalkthroughRoute.h"
#include "kits/TruckController.h"
#include "platform/PhysicsFixture.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"

namespace hh::test {
namespace {

// Walks its object on the stick as a led animal does: 3 m/s forward while "Vertical" is not 0,
// turning 90°/s towards its right while "Horizontal" is above 0.8, towards its left below -0.8.
struct StickWalker : Behaviour {
  // The turn comes before the step within a tick. Any Vertical but 0 walks forward, a negative one
  // too, and a Horizontal from -0.8 to 0.8 leaves the heading alone. Walking while turning follows
  // a circle of about 1.9 m radius: 3 m/s over 90°/s, which is 1.57 rad/s.
  void fixedUpdate() override {
    const Input& in = engine().input();
    float dt = engine().time().deltaTime;
    float h = in.axis("Horizontal");
    if (std::abs(h) > 0.8f) transform().rotate({0, (h > 0 ? 90.0f : -90.0f) * dt, 0});
    if (in.axis("Vertical") != 0) {
      transform().setPosition(transform().position() + transform().forward() * (3 * dt));
    }
  }
  static void bind(TypeBuilder<StickWalker>&) {}
};

// Counts what a button bound to it does, with the game time of each press and release.
struct Recorder : Behaviour {
  std::vector<double> downs, ups;
  int clicks = 0;
  void Down() { downs.push_back(engine().time().time); }
  void Up() { ups.push_back(engine().time().time); }
  void Click() { ++clicks; }
  // These names are the part after the dot in the level data's calls, as in "RouteRecorder.Down";
  // the part before it is the name the type is registered under, not the C++ one.
  static void bind(TypeBuilder<Recorder>& t) {
    t.op("Down", &Recorder::Down);
    t.op("Up", &Recorder::Up);
    t.op("Click", &Recorder::Click);
  }
};

// The registry is shared by the whole process while the fixture calls this for each test, so a
// type is added only when its name is not there yet.
void registerTestTypes() {
  TypeRegistry& r = TypeRegistry::global();
  if (!r.find("StickWalker")) r.add<StickWalker>("StickWalker", "Behaviour");
  if (!r.find("RouteRecorder")) r.add<Recorder>("RouteRecorder", "Behaviour");
}

// Gives the JSON of one pedal: a button whose press and release call a pair of truck methods.
// pedal("Go", "Throttle") makes the button "Go", calling TruckController.ThrottleDown on press and
// TruckController.ThrottleUp on release.
std::string pedal(const char* name, const char* op) {
  return std::string(R"({ "name": ")") + name +
         R"(", "components": [{"type": "Button", "onPress": [{"target": "Truck", "call": "TruckController.)" +
         op + R"(Down"}], "onRelease": [{"target": "Truck", "call": "TruckController.)" + op +
         R"(Up"}]}] })";
}

// Ground, the truck on its four pedals, a walker, and a button wired to a recorder; the route
// object comes last.
const std::string& field() {
  // A bare run of objects, without the enclosing array or a comma at its end, because route() adds
  // both with the route itself. The ground box is 1 high and centred at -0.5, so its top is at y
  // 0; the walker starts 100 m to the side of the truck.
  static const std::string text = R"(
    { "name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}] },
    { "name": "Truck", "tag": "Player", "position": [0, 1.1, 0],
      "components": [{"type": "Rigidbody", "mass": 1500},
                     {"type": "BoxCollider", "center": [0, 0.1, 0.05], "size": [2.3, 1.7, 6.0]},
                     {"type": "TruckController", "controls": "Controls"}] },
    { "name": "Controls", "children": [)" +
                                  pedal("Go", "Throttle") + ",\n" + pedal("Brake", "Brake") +
                                  ",\n" + pedal("Left", "Left") + ",\n" + pedal("Right", "Right") +
                                  R"(] },
    { "name": "Walker", "position": [100, 0, 0], "components": [{"type": "StickWalker"}] },
    { "name": "Recorder", "components": [{"type": "RouteRecorder"}] },
    { "name": "Action", "components": [{"type": "Button",
        "onPress": [{"target": "Recorder", "call": "RouteRecorder.Down"}],
        "onRelease": [{"target": "Recorder", "call": "RouteRecorder.Up"}],
        "onClick": [{"target": "Recorder", "call": "RouteRecorder.Click"}]}] },
    { "name": "Sign", "active": false })";
  return text;
}

class RouteRunnerTest : public PhysicsTest {
 protected:
  // Has to come before a test loads the field, whose text names both types.
  RouteRunnerTest() { registerTestTypes(); }

  // Builds the field with a route of `steps`, and reads them as a level's data does.
  std::vector<RouteStep> route(const std::string& steps) {
    auto roots = loadText("{ \"objects\": [" + field() + R"(,
        { "name": "Route", "components": [
          {"type": "WalkthroughRoute", "mode": "horse", "level": 1, "steps": )" +
                          steps + "}] }] }");
    // The route is written last in the text, so it is the last root. The steps are returned by
    // value.
    return roots.back()->getComponent<WalkthroughRoute>()->steps;
  }

  // Plays the route to its end (or `seconds` of frames), a tick before every frame.
  RouteRunner::State play(RouteRunner& runner, double seconds, std::function<void()> each = {}) {
    RouteRunner::State state = RouteRunner::State::Running;
    // Counts frames at 60 a second, so 10 seconds are at most 600 ticks. The frame after the tick
    // that ends the route still runs, which lets its last inputs reach the game. `each` runs
    // between the tick and the frame, so it sees the world as the frame before left it. A result
    // of Running means the time ran out.
    for (int f = 0; f < static_cast<int>(seconds * 60) && state == RouteRunner::State::Running;
         ++f) {
      state = runner.tick();
      if (each) each();
      frames(1);
    }
    return state;
  }

  float flatDistance(const char* path, Vec3 to) {
    // The height is dropped: the truck's origin rides above the ground, while the targets are
    // written at y 0.
    Vec3 p = engine.findPath(path)->transform().position();
    return std::hypot(p.x - to.x, p.z - to.z);
  }

  PlayerInputs hands{engine};
};

// The name becomes the end of the generated test's name, so it has to be unique within its list
// and made of letters and digits. The position is relative to where the truck or the walker
// starts.
struct Target {
  const char* name;
  Vec3 to;
};

// GoogleTest finds this by its argument's type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const Target& t, std::ostream* os) {
  *os << t.name;
}

class DriveTo : public RouteRunnerTest, public testing::WithParamInterface<Target> {};

TEST_P(DriveTo, TheTruckStopsWithinReachOnItsPedals) {
  Vec3 to = GetParam().to;
  char steps[160];
  std::snprintf(steps, sizeof steps, R"([{"do": "drive", "to": [%g, 0, %g], "within": 2}])",
                static_cast<double>(to.x), static_cast<double>(to.z));
  // route() loads the field while the runner is being made, so the truck is already there for the
  // frames that follow.
  RouteRunner runner(engine, hands, route(steps));
  frames(30);  // settle on the suspension
  ASSERT_EQ(play(runner, 60), RouteRunner::State::Done) << runner.problem();
  // Half a metre more than the step's "within", which leaves room for a little roll after the step
  // ends.
  EXPECT_LT(flatDistance("Truck", to), 2.5f);
  EXPECT_LT(std::abs(engine.findPath("Truck")->getComponent<TruckController>()->speed()), 0.5f);
  for (const char* p : {"Controls/Go", "Controls/Brake", "Controls/Left", "Controls/Right"})
    EXPECT_FALSE(engine.findPath(p)->getComponent<Button>()->held()) << p << " let go at the end";
}

// The truck starts at the origin facing +z, with +x on its right. The targets run from straight
// ahead to nearly behind: CloseBeside is 7.1 m away at 82° to the left, JustBehindLeft 7.8 m at
// 130° to the left, and FarBehind 40.8 m at 169° to the right.
INSTANTIATE_TEST_SUITE_P(Targets, DriveTo,
                         testing::Values(Target{"Ahead", {0, 0, 40}}, Target{"Right", {30, 0, 12}},
                                         Target{"Left", {-25, 0, 5}},
                                         Target{"JustBehindLeft", {-6, 0, -5}},
                                         Target{"JustBehindRight", {5, 0, -3}},
                                         Target{"CloseBeside", {-7, 0, 1}},
                                         Target{"FarBehind", {8, 0, -40}}),
                         [](const testing::TestParamInfo<Target>& p) { return p.param.name; });

class WalkTo : public RouteRunnerTest, public testing::WithParamInterface<Target> {};

TEST_P(WalkTo, TheWalkerArrivesOnTheStickAndTheStickIsCentred) {
  // The walker stands at x 100, so the target is moved with it: Left, at (-10, 2), becomes (90,
  // 2).
  Vec3 to = GetParam().to + Vec3{100, 0, 0};
  char steps[160];
  std::snprintf(steps, sizeof steps,
                R"([{"do": "walk", "body": "Walker", "to": [%g, 0, %g], "within": 1}])",
                static_cast<double>(to.x), static_cast<double>(to.z));
  RouteRunner runner(engine, hands, route(steps));
  ASSERT_EQ(play(runner, 60), RouteRunner::State::Done) << runner.problem();
  EXPECT_LT(flatDistance("Walker", to), 1.1f);
  // The axes are read one frame later, and must be exactly 0, because StickWalker walks on any
  // Vertical that is not.
  frames(1);
  EXPECT_EQ(engine.input().axis("Horizontal"), 0);
  EXPECT_EQ(engine.input().axis("Vertical"), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, WalkTo,
                         testing::Values(Target{"Ahead", {0, 0, 12}}, Target{"Right", {10, 0, 2}},
                                         Target{"Left", {-10, 0, 2}}, Target{"Behind", {1, 0, -8}}),
                         [](const testing::TestParamInfo<Target>& p) { return p.param.name; });

TEST_F(RouteRunnerTest, WaypointsInARowKeepTheTruckRollingThenItStops) {
  RouteRunner runner(engine, hands, route(R"([
      {"do": "drive", "to": [0, 0, 30], "within": 4, "stop": false},
      {"do": "drive", "to": [20, 0, 50], "within": 2}])"));
  frames(30);
  // Stays at 100 if no sample falls inside the window below, which the speed check alone would let
  // pass; pastFirst catches that case.
  float slowest = 100;
  bool pastFirst = false;
  ASSERT_EQ(play(runner, 60,
                 [&] {
                   Vec3 p = engine.findPath("Truck")->transform().position();
                   auto* truck = engine.findPath("Truck")->getComponent<TruckController>();
                   // The first step may end 4 m short of z 30, at about z 26, so this window
                   // covers the approach, the change of step and the start of the next leg.
                   if (p.z > 20 && p.z < 34) {
                     pastFirst = true;
                     slowest = std::min(slowest, truck->speed());
                   }
                 }),
            RouteRunner::State::Done)
      << runner.problem();
  EXPECT_TRUE(pastFirst);
  EXPECT_GT(slowest, 3) << "the waypoint is driven through, not stopped at";
  EXPECT_LT(flatDistance("Truck", {20, 0, 50}), 2.5f);
}

TEST_F(RouteRunnerTest, HoldPressesOnceForItsSecondsAndTapClicksOnce) {
  RouteRunner runner(engine, hands, route(R"([
      {"do": "hold", "control": "Action", "seconds": 2},
      {"do": "tap", "control": "Action"}])"));
  ASSERT_EQ(play(runner, 10), RouteRunner::State::Done) << runner.problem();
  auto* rec = engine.findPath("Recorder")->getComponent<Recorder>();
  ASSERT_EQ(rec->downs.size(), 2u) << "the hold's press and the tap's";
  ASSERT_EQ(rec->ups.size(), 2u);
  // One and a half frames of slack, 0.025 s, since presses and releases land on whole frames.
  EXPECT_NEAR(rec->ups[0] - rec->downs[0], 2.0, 1.5 / 60);
  EXPECT_EQ(rec->clicks, 1) << "a hold is no tap";
}

TEST_F(RouteRunnerTest, KeyHoldsItsKeyForItsSecondsThenLetsGo) {
  RouteRunner runner(engine, hands, route(R"([{"do": "key", "key": "W", "seconds": 1.5}])"));
  // A negative time means not seen yet; each is set once, at the first change.
  double downAt = -1, upAt = -1;
  ASSERT_EQ(play(runner, 5,
                 [&] {
                   const bool down = engine.input().key("W");
                   if (down && downAt < 0) downAt = engine.time().time;
                   if (!down && downAt >= 0 && upAt < 0) upAt = engine.time().time;
                 }),
            RouteRunner::State::Done)
      << runner.problem();
  frames(2);
  EXPECT_FALSE(engine.input().key("W"));
  ASSERT_GE(downAt, 0) << "the key never went down";
  // The route may be done before the callback has seen the key up. The time is then taken after
  // the two extra frames, which is why the check below allows four frames, about 0.067 s.
  if (upAt < 0) upAt = engine.time().time;
  EXPECT_NEAR(upAt - downAt, 1.5, 4.0 / 60);
}

TEST_F(RouteRunnerTest, AButtonOffScreenIsWaitedForAndNeverPressed) {
  RouteRunner runner(engine, hands, route(R"([{"do": "tap", "control": "Action"}])"));
  // Hidden before the first tick, so the runner never meets the button on screen until the
  // callback shows it.
  engine.findPath("Action")->setActive(false);
  int frame = 0;
  ASSERT_EQ(play(runner, 5,
                 [&] {
                   // Shown after the 60th tick, so the 61st is the first that can find it, with
                   // one second of frames played.
                   if (++frame == 60) engine.findPath("Action")->setActive(true);
                 }),
            RouteRunner::State::Done);
  auto* rec = engine.findPath("Recorder")->getComponent<Recorder>();
  EXPECT_EQ(rec->clicks, 1);
  EXPECT_GE(engine.time().time, 1.0) << "not before the button showed";
}

// The hands remember the buttons between frames; a button that appears, moves or goes must
// be seen at once, as a finger sees the screen.
TEST_F(RouteRunnerTest, TheHandsSeeButtonsThatAppearMoveOrGo) {
  // An empty route, loaded only for the field and its Action button.
  route("[]");
  constexpr const char* kClick = "RouteRecorder.Click";
  Button* first = hands.find(kClick);
  ASSERT_NE(first, nullptr);

  // An object without a button changes nothing in what the hands find.
  GameObject& late = engine.createObject("Late");
  EXPECT_EQ(hands.find(kClick), first);
  auto& button = late.addComponent<Button>();
  // The new button copies Action's click call and differs only in its argument, 7. Asking with 7
  // picks out this button, while asking without an argument accepts either.
  button.onClick.push_back(first->onClick.front());
  button.onClick.back().arg = 7;
  EXPECT_EQ(hands.find(kClick, 7), &button) << "a button added to an object on screen";
  // Sign is inactive in the field, so its children are too. No frame runs between these moves and
  // the questions, so the hands have to notice them without one.
  late.setParent(engine.findPath("Sign"));
  EXPECT_EQ(hands.find(kClick, 7), nullptr) << "under the inactive sign it is off screen";
  late.setParent(nullptr);
  EXPECT_EQ(hands.find(kClick, 7), &button) << "moved out from under the sign";

  engine.destroy(*engine.findPath("Action"));
  frames(1);
  EXPECT_EQ(hands.find(kClick), &button) << "the destroyed button is gone, the late one found";
  // Destroys the button alone and leaves its object standing, unlike the call above, which
  // destroys the whole object.
  engine.destroy(button);
  frames(1);
  EXPECT_EQ(hands.find(kClick), nullptr);
}

TEST_F(RouteRunnerTest, WaitEndsWhenItsObjectShowsAndAStepThatCannotEndIsStuck) {
  RouteRunner shows(engine, hands, route(R"([{"do": "wait", "until": "Sign", "timeout": 5}])"));
  int frame = 0;
  EXPECT_EQ(play(shows, 10,
                 [&] {
                   // The 90th frame is 1.5 s in, well inside the step's 5 s timeout, so the wait
                   // ends by the object and not by the clock.
                   if (++frame == 90) engine.findPath("Sign")->setActive(true);
                 }),
            RouteRunner::State::Done);
  EXPECT_NEAR(engine.time().time, 1.5, 0.1);

  // This loads the field's text again, in which Sign is inactive, and nothing shows it this time.
  // The first wait has to pass for the message to name step 2, as steps are counted from 1.
  RouteRunner never(engine, hands, route(R"([{"do": "wait", "seconds": 0.5},
                             {"do": "wait", "until": "Sign", "timeout": 1}])"));
  EXPECT_EQ(play(never, 10), RouteRunner::State::Stuck);
  EXPECT_EQ(never.problem(), "step 2 (wait): not done after 1 s: its object is still inactive");
}

TEST_F(RouteRunnerTest, ATruckThatCannotGetThereIsStuckAndLetsGo) {
  RouteRunner runner(engine, hands, route(R"([{"do": "drive", "to": [0, 0, 30], "timeout": 8}])"));
  // Stands across the straight way to the target, halfway there.
  box("Wall", {0, 1, 15}, {30, 2, 1});
  frames(30);
  // The 20 s allowed here outlast the step's own 8 s, so it is the step that gives up and not the
  // loop.
  ASSERT_EQ(play(runner, 20), RouteRunner::State::Stuck);
  // rfind from position 0 can match only at the start, so this checks how the message begins and
  // leaves open the reason after the colon.
  EXPECT_EQ(runner.problem().rfind("step 1 (drive): not done after 8 s: ", 0), 0u)
      << runner.problem();
  EXPECT_FALSE(engine.findPath("Controls/Go")->getComponent<Button>()->held());
}

// [SECTION] Reading routes

struct BadStep {
  const char* steps;
  const char* message;
};

void PrintTo(const BadStep& b, std::ostream* os) {
  *os << b.steps;
}

class BadRoute : public RouteRunnerTest, public testing::WithParamInterface<BadStep> {};

TEST_P(BadRoute, IsADataErrorNamingTheStep) {
  // Caught by hand, not with EXPECT_THROW, because the message has to be looked at as well.
  try {
    route(GetParam().steps);
    FAIL() << "read without an error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Each text has one mistake and part of the message it must give. A misspelt key such as "sped" is
// refused, not ignored, and the last case is a lone step without its array.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadRoute,
    testing::Values(
        BadStep{R"([{"do": "fly", "to": [0, 0, 1]}])", "step 1: \"do\" must be"},
        BadStep{R"([{"do": "wait", "seconds": 1}, {"do": "walk", "to": [0, 0, 1]}])",
                "step 2 (walk): 'body' is required"},
        BadStep{R"([{"do": "drive"}])", "step 1 (drive): 'to' is required"},
        BadStep{R"([{"do": "drive", "to": [0, 0]}])", "'to' must be [x, y, z] or an object path"},
        BadStep{R"([{"do": "drive", "to": "Nowhere"}])", "'to': no object at path 'Nowhere'"},
        BadStep{R"([{"do": "drive", "to": [0, 0, 1], "within": -2}])",
                "'within' must be a number above 0"},
        BadStep{R"([{"do": "tap", "control": "Action", "sped": 3}])",
                "step 1 (tap): unknown key 'sped'"},
        BadStep{R"([{"do": "hold", "control": "Action"}])", "'seconds' is required"},
        BadStep{R"([{"do": "wait"}])", "'seconds' or 'until' is required"},
        BadStep{R"([{"do": "key", "seconds": 2}])", "step 1 (key): 'key' is required"},
        BadStep{R"([{"do": "key", "key": "W"}])", "step 1 (key): 'seconds' is required"},
        BadStep{R"([{"do": "key", "key": 7, "seconds": 1}])", "'key' must be a name"},
        BadStep{R"({"do": "wait"})", "expected an array of steps"}));

TEST_F(RouteRunnerTest, AWrongWaysVerdictAndStoreAreCheckedWhenRead) {
  // `extra` is pasted in after a comma, so it has to hold at least one key.
  auto read = [&](const std::string& extra) {
    return loadText(R"({ "objects": [{ "name": "R", "components": [
        {"type": "WalkthroughRoute", "mode": "goat", "level": 1, "steps": [], "wrongWay": "w", )" +
                    extra + "}] }] }");
  };
  // The first three are refused for an unknown verdict, a store value that is no number and a
  // store that is no object. The fourth has none of these mistakes and must load.
  EXPECT_THROW(read(R"("expect": "lost")"), DataError);
  EXPECT_THROW(read(R"("expect": "time up", "store": {"SUnlockLevels": "two"})"), DataError);
  EXPECT_THROW(read(R"("expect": "time up", "store": [1])"), DataError);
  auto roots = read(R"("expect": "time up", "store": {"SUnlockLevels": 2, "Price": 0})");
  const auto* r = roots.back()->getComponent<WalkthroughRoute>();
  EXPECT_TRUE(r->isWrongWay());
  EXPECT_EQ(r->expect, WalkthroughRoute::Expect::TimeUp);
  EXPECT_EQ(r->store.size(), 2u);
}

TEST_F(RouteRunnerTest, AnUnknownModeIsADataError) {
  EXPECT_THROW(loadText(R"({ "objects": [{ "name": "R", "components": [
      {"type": "WalkthroughRoute", "mode": "llama", "level": 1, "steps": []}] }] })"),
               DataError);
  // The same text with a known mode loads, so the error above comes from the mode alone.
  EXPECT_NO_THROW(loadText(R"({ "objects": [{ "name": "R", "components": [
      {"type": "WalkthroughRoute", "mode": "goat", "level": 1, "steps": []}] }] })"));
}

}  // namespace
}  // namespace hh::test
