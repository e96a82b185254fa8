// Input sampling, the main-thread dispatcher, and rotations.

#include <gmock/gmock.h>

#include <functional>
#include <thread>
#include <vector>

#include "EngineFixture.h"

namespace hh::test {
namespace {

// Checks that what happens between frames, such as a key press, an action posted from another
// thread or a change of foreground, is held back and shows once the next frame has run. The engine
// tests therefore share one pattern: make the change, step with frames(), then look. Some also
// look before stepping, to prove that nothing arrived early. The rotation tests at the end need no
// engine and compare quaternions with Euler angles in degrees.
TEST_F(EngineTest, KeysGoDownForOneFrameAndHeldKeysStayDown) {
  Input& in = engine.input();
  in.pressKey("Escape");
  EXPECT_FALSE(in.keyDown("Escape")) << "input changes only at the next frame";
  frames(1);
  EXPECT_TRUE(in.keyDown("Escape"));
  frames(1);
  EXPECT_FALSE(in.keyDown("Escape"));
  EXPECT_FALSE(in.key("Escape"));

  // With true the key stays down until releaseKey; without it, as above, the press ends by itself
  // after one frame.
  in.pressKey("A", true);
  frames(3);
  EXPECT_TRUE(in.key("A"));
  EXPECT_FALSE(in.keyDown("A"));
  in.releaseKey("A");
  frames(1);
  EXPECT_FALSE(in.key("A"));

  in.setAxis("Horizontal", -0.5f);
  in.setTouchCount(2);
  in.setMouseButton(true);
  frames(1);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0);
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_TRUE(in.mouseButtonDown());
  frames(1);
  EXPECT_TRUE(in.mouseButton());
  EXPECT_FALSE(in.mouseButtonDown());
}

TEST_F(EngineTest, AnyInputIsSeenForEveryKindOfInputAndOnlyThen) {
  Input& in = engine.input();
  struct Case {
    const char* what;
    std::function<void()> give, takeBack;
  };
  // Entries with an empty takeBack last a single frame and end by themselves; the others stay on
  // until undone.
  const std::vector<Case> cases = {
      {"a key press", [&] { in.pressKey("Up"); }, [] {}},
      {"a key held", [&] { in.pressKey("A", true); }, [&] { in.releaseKey("A"); }},
      {"a stick", [&] { in.setAxis("GamepadVertical", 0.7f); },
       [&] { in.setAxis("GamepadVertical", 0); }},
      {"a finger", [&] { in.setTouchCount(1); }, [&] { in.setTouchCount(0); }},
      {"the mouse button", [&] { in.setMouseButton(true); }, [&] { in.setMouseButton(false); }},
      {"a pad button in a menu", [&] { in.noteInput(); }, [] {}},
  };
  frames(2);
  EXPECT_FALSE(in.anyInput()) << "nothing done";
  for (const Case& c : cases) {
    c.give();
    frames(1);
    EXPECT_TRUE(in.anyInput()) << c.what;
    c.takeBack();
    // Each case must end with no input, or what it left behind would make the next case pass
    // without its own input.
    frames(2);
    EXPECT_FALSE(in.anyInput()) << c.what << " taken back";
  }
}

TEST_F(EngineTest, DispatcherRunsActionsFromOtherThreadsInOrderAtTheNextFrame) {
  std::vector<int> seen;
  std::thread sdk([&] {
    for (int i = 0; i < 100; ++i)
      engine.dispatcher().post([&seen, i] { seen.push_back(i); });
  });
  // Joining first means all 100 posts are queued before the frame, and that the empty check cannot
  // race with the thread.
  sdk.join();
  EXPECT_TRUE(seen.empty());
  frames(1);
  ASSERT_EQ(seen.size(), 100u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(EngineTest, ForegroundChangesReachBehavioursAtTheNextFrame) {
  struct Listener : Behaviour {
    std::vector<bool> pauses;
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    static void bind(TypeBuilder<Listener>&) {}
  };
  // The registry is global and outlives this test's engine, so the type is added only if its name
  // is not there yet.
  if (!TypeRegistry::global().find("PauseListener")) {
    TypeRegistry::global().add<Listener>("PauseListener", "Behaviour");
  }
  auto& l = engine.createObject("l").addComponent<Listener>();
  engine.setForeground(false);
  EXPECT_TRUE(l.pauses.empty());
  frames(1);
  engine.setForeground(false);  // no change, no call
  engine.setForeground(true);
  frames(1);
  // The flag is the opposite of foreground: going to the background gives true, coming back gives
  // false.
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine.app().foreground());
}

struct EulerCase {
  Vec3 degrees;
};

class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, EulerAnglesComeBackAsWritten) {
  Vec3 d = GetParam().degrees;
  Vec3 back = Quat::euler(d).eulerAngles();
  Quat a = Quat::euler(d), b = Quat::euler(back);
  // A quaternion and its negative are the same rotation, so the absolute dot product is near 1
  // when the rotations match, whichever sign came back.
  float dotq = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  EXPECT_NEAR(dotq, 1.0f, 1e-5f) << "same rotation";
  EXPECT_NEAR(back.y, d.y, 1e-3f);
}

// Yaws of 200, 270 and 359 check that angles past 180 come back as written, not as -160, -90 or
// -1.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 90, 0}},
                                         EulerCase{{30, 45, 0}}, EulerCase{{10, 200, 5}},
                                         EulerCase{{0, 359, 0}}, EulerCase{{20, 270, 80}}));

TEST(Rotation, YawTurnsForwardTowardsRightAndLookRotationAgrees) {
  Vec3 f = Quat::euler({0, 90, 0}) * Vec3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  // The direction has length 1.4142, so the unit forward vector has 1 / 1.4142 = 0.7071 on both
  // axes.
  Vec3 g = Quat::lookRotation({1, 0, 1}) * Vec3::forward();
  EXPECT_NEAR(g.x, 0.7071f, 1e-4);
  EXPECT_NEAR(g.z, 0.7071f, 1e-4);
  EXPECT_NEAR(Quat::lookRotation({-1, 0, 0}).eulerAngles().y, 270, 1e-3);
}

}  // namespace
}  // namespace hh::test
