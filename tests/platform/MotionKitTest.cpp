// Small kits: follow camera, joystick axes, waypoint mover, wheel spinner, scale and fill tweens.

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "kits/FillTween.h"
#include "kits/FollowCamera.h"
#include "kits/Joystick.h"
#include "kits/ScaleTween.h"
#include "kits/WaypointMover.h"
#include "kits/WheelSpinner.h"
#include "ui/Image.h"

namespace hh::test {
namespace {

using KitTest = EngineTest;

TEST_F(KitTest, FollowCameraSitsBehindTheTargetsFacingAtDistanceAndHeight) {
  GameObject& horse = engine.createObject("Horse");
  horse.transform().setPosition({5, 0, 5});
  horse.transform().setEulerAngles({0, 90, 0});  // facing +x
  GameObject& cam = engine.createObject("Cam");
  auto& f = cam.addComponent<FollowCamera>();
  f.target = &horse;
  f.distance = 8.36f;
  f.height = 4.99f;
  frames(1);
  Vec3 c = cam.transform().position();
  EXPECT_NEAR(c.x, 5 - 8.36f, 1e-3f);
  EXPECT_NEAR(c.y, 4.99f, 1e-3f);
  EXPECT_NEAR(c.z, 5, 1e-3f);

  // With smoothing it lags behind a moving target but closes in.
  horse.transform().setPosition({25, 0, 5});
  frames(1);
  float lagging = cam.transform().position().x;
  EXPECT_LT(lagging, 25 - 8.36f - 1);
  frames(120);
  EXPECT_NEAR(cam.transform().position().x, 25 - 8.36f, 0.05f);

  f.target = nullptr;  // a missing target leaves the camera where it is
  frames(1);
  EXPECT_NEAR(cam.transform().position().x, 25 - 8.36f, 0.05f);
}

TEST_F(KitTest, JoystickFeedsNamedAxesAndLeavesDirectValuesAlone) {
  GameObject& pad = engine.createObject("Joystick");
  auto& stick = pad.addComponent<Joystick>();
  Input& in = engine.input();
  struct Case {
    const char* what;
    std::function<void()> act;
    float h, v, run;
  };
  std::vector<Case> cases = {
      {"drag right and up", [&] { stick.drag(40, 80); }, 0.4472f, 0.8944f, 1},
      {"small drag", [&] { stick.drag(-20, 0); }, -0.25f, 0, 0},
      {"release", [&] { stick.release(); }, 0, 0, 0},
      {"keys", [&] { in.pressKey("A", true), in.pressKey("W", true); }, -1, 1, 0},
      {"keys up", [&] { in.releaseKey("A"), in.releaseKey("W"); }, 0, 0, 0},
      {"gamepad", [&] { in.setAxis("GamepadVertical", -0.5f); }, 0, -0.5f, 0},
      {"gamepad rest", [&] { in.setAxis("GamepadVertical", 0); }, 0, 0, 0},
      {"driver axis holds", [&] { in.setAxis("Vertical", 0.7f); }, 0, 0.7f, 0},
  };
  for (const Case& c : cases) {
    c.act();
    frames(2);  // the stick writes in one frame, the game sees it from the next
    EXPECT_NEAR(in.axis("Horizontal"), c.h, 1e-3f) << c.what;
    EXPECT_NEAR(in.axis("Vertical"), c.v, 1e-3f) << c.what;
    EXPECT_NEAR(in.axis("run"), c.run, 1e-3f) << c.what;
  }
  EXPECT_NEAR(stick.vertical(), 0.7f, 1e-6f);

  stick.drag(0, 80);
  frames(2);
  pad.setActive(false);  // hiding the stick mid-drag must not leave the axis held
  frames(1);
  EXPECT_EQ(in.axis("Vertical"), 0);
}

class MoverTest : public EngineTest {
 protected:
  MoverTest() {
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{10, 0, 10}}) {
      GameObject& w = engine.createObject("W");
      w.transform().setPosition(p);
      points.push_back(&w);
    }
    car = &engine.createObject("Car");
    mover = &car->addComponent<WaypointMover>();
    for (GameObject* w : points)
      mover->waypoints.push_back(w);
    mover->speed = 5;
  }
  std::vector<GameObject*> points;
  GameObject* car = nullptr;
  WaypointMover* mover = nullptr;
};

TEST_F(MoverTest, LoopsAlongThePointsFacingTheWay) {
  frames(100, 0.02);  // 2 s: 10 m, at the second point
  EXPECT_NEAR(car->transform().position().x, 10, 1e-3f);
  frames(50, 0.02);  // 5 m up the second leg
  EXPECT_NEAR(car->transform().position().z, 5, 1e-3f);
  EXPECT_NEAR(car->transform().forward().z, 1, 1e-3f);
  frames(50 + 130, 0.02);  // to the last point, then 13 of the 14.14 m way back
  EXPECT_EQ(mover->targetIndex(), 0);
  EXPECT_NEAR(distance(car->transform().position(), {0, 0, 0}), 1.142f, 1e-2f);
  frames(20, 0.02);  // round the first point and on along the first leg again
  EXPECT_EQ(mover->targetIndex(), 1);
  EXPECT_NEAR(car->transform().position().x, 0.858f, 1e-2f);
  EXPECT_NEAR(car->transform().position().z, 0, 1e-3f);
}

TEST_F(MoverTest, PauseWithoutLimitHoldsUntilResumedAndTimedPauseEnds) {
  frames(20, 0.02);
  mover->pause(0);
  Vec3 at = car->transform().position();
  frames(300, 0.02);
  EXPECT_EQ(car->transform().position(), at);
  EXPECT_TRUE(mover->paused());
  mover->resume();
  frames(10, 0.02);
  EXPECT_NEAR(car->transform().position().x - at.x, 1, 1e-3f);

  mover->pause(0.5f);
  at = car->transform().position();
  frames(20, 0.02);
  EXPECT_EQ(car->transform().position(), at);
  frames(10, 0.02);
  EXPECT_FALSE(mover->paused());
  EXPECT_GT(car->transform().position().x, at.x);
}

TEST_F(MoverTest, MissingWaypointsAreSkippedAndNoneLeftStandsStill) {
  engine.destroy(*points[1]);
  frames(100, 0.02);
  EXPECT_GT(car->transform().position().z, 5);  // went straight for the third point
  for (GameObject* w : {points[0], points[2]})
    engine.destroy(*w);
  frames(1, 0.02);
  Vec3 at = car->transform().position();
  frames(10, 0.02);
  EXPECT_EQ(car->transform().position(), at);
}

TEST_F(KitTest, WheelSpinnerTurnsOnlyWhileEnabled) {
  GameObject& wheel = engine.createObject("Wheel");
  auto& spin = wheel.addComponent<WheelSpinner>();
  spin.speed = 90;
  frames(1, 0.5);  // first frame runs start and one update
  Quat turned = wheel.transform().localRotation();
  EXPECT_NEAR(std::abs((turned * Vec3::forward()).y), std::sin(45 * kDegToRad), 1e-3f);
  spin.setEnabled(false);
  frames(10, 0.5);
  EXPECT_EQ(wheel.transform().localRotation(), turned);
}

TEST_F(KitTest, ScaleTweenPulsesWhileEnabledAndRestoresItsScale) {
  GameObject& button = engine.createObject("M1");
  button.transform().setLocalScale({2, 2, 2});
  auto& tween = button.addComponent<ScaleTween>();
  tween.amplitude = 0.2f;
  tween.period = 1;
  frames(1, 0.5);  // half a period: the peak
  EXPECT_NEAR(button.transform().localScale().x, 2.4f, 1e-3f);
  engine.setTimeScale(0);  // menus pulse even when paused
  frames(1, 0.25);
  EXPECT_NEAR(button.transform().localScale().x, 2.2f, 1e-3f);
  tween.setEnabled(false);
  EXPECT_EQ(button.transform().localScale(), (Vec3{2, 2, 2}));
  frames(5, 0.1);
  EXPECT_EQ(button.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(KitTest, FillTweenRunsTheFillOverItsSecondsOfRealTimeFromEachEnabling) {
  GameObject& burst = engine.createObject("Confetti");
  auto& image = burst.addComponent<Image>();
  auto& tween = burst.addComponent<FillTween>();
  tween.seconds = 2;
  EXPECT_FLOAT_EQ(image.fillAmount(), 0);
  engine.setTimeScale(0);  // it plays over a paused level
  frames(2, 0.5);
  EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-5f);
  frames(3, 0.5);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1) << "held at the end";
  tween.setEnabled(false);
  tween.setEnabled(true);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0) << "each enabling plays it again";
}

}  // namespace
}  // namespace hh::test
