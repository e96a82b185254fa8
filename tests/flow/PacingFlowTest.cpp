// The loading bars' pacing at several frame times, and the real-time countdown panel.

#include "FlowFixture.h"
#include "flow/BackgroundLoadingBar.h"
#include "flow/BearLevelPanel.h"
#include "flow/CountdownLoadingPanel.h"
#include "flow/FramePacedLoadingBar.h"
#include "flow/MainLoadingSlider.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

// Loading bars are driven frame by frame with a chosen step length, which separates those that
// fill by elapsed time from those that advance a fixed amount per frame. Where a component starts
// working on activation, the tests build it on an inactive object, set its fields and only then
// activate it. Loops over frame times or variants share one engine, so each pass first loads scene
// 0, named Start, to drop what the previous pass left.
constexpr double kFrameTimes[] = {1.0 / 30, 1.0 / 60, 1.0 / 144};

// The type name "LevelSelection1" creates the component that the tests fetch as BearLevelPanel.
constexpr const char* kBearPanel = R"({ "objects": [
  { "name": "Panel", "components": [{ "type": "LevelSelection1", "Levels": "Panel/Levels",
      "Loading": "Panel/Loading", "loadingSlider": "Panel/Loading/Bar",
      "loadingText": "Panel/Loading/Label" }],
    "children": [
      { "name": "Levels", "children": [
        { "name": "L1", "components": [{ "type": "Button" }],
          "children": [{ "name": "Marker" }, { "name": "Lock" }] } ] },
      { "name": "Loading", "active": false, "children": [
        { "name": "Bar", "components": [{ "type": "Slider" }] },
        { "name": "Label", "components": [{ "type": "Text" }] } ] } ] }
] })";

class PacingFlowTest : public FlowTest {
 protected:
  // Time from the level press until "Gameplay" replaces the panel's scene.
  double levelLoadSeconds(double dt) {
    // A previous call ends in Gameplay. Without this reset the loop below would stop at once and
    // the measured time would be 0.
    engine.scenes().loadNow(0);
    load(kBearPanel);
    frames(1, dt);
    double pressed = engine.time().unscaledTime;
    engine.findPath("Panel")->getComponent<BearLevelPanel>()->OnLevelSelect(1);
    // The 30 s limit keeps a load that never finishes from hanging the test; the time returned is
    // then too long for the callers' upper bounds, so they fail. Time is checked once per frame,
    // so the result is a whole number of frames.
    while (scene() != "Gameplay" && engine.time().unscaledTime - pressed < 30)
      frames(1, dt);
    return engine.time().unscaledTime - pressed;
  }
};

TEST_F(PacingFlowTest, LevelLoadActivatesWhenTheBarIsFullAtAnyFrameTime) {
  for (double dt : kFrameTimes) {
    double seconds = levelLoadSeconds(dt);
    // With frames of 1/30 s the accepted range is about 9.97 to 10.1 s; shorter frames narrow it.
    EXPECT_GE(seconds, 10.0 - dt) << dt;  // float steps may fill the bar a frame early
    EXPECT_LE(seconds, 10.0 + 3 * dt) << dt;
  }
}

TEST_F(PacingFlowTest, LevelLoadWaitsForASlowSceneWithAFullBar) {
  // The scene now needs longer than the bar's 10 s, so the load decides when the switch happens.
  // The upper bound of 14.1 s leaves about six frames for it.
  engine.scenes().loadSeconds = 14;
  double seconds = levelLoadSeconds(1.0 / 60);
  EXPECT_GE(seconds, 14.0);
  EXPECT_LE(seconds, 14.1);
  EXPECT_EQ(getInt("LLevel"), 1);
}

TEST_F(PacingFlowTest, LevelLoadLabelShowsTheSizedPercentage) {
  engine.scenes().loadNow(0);
  load(kBearPanel);
  engine.findPath("Panel")->getComponent<BearLevelPanel>()->OnLevelSelect(1);
  // 5.7 s of the 10 s fill is 57 percent.
  runFor(5.7);
  EXPECT_EQ(engine.findPath("Panel/Loading/Label")->getComponent<Text>()->text,
            "<size=35>57%</size>");
}

constexpr const char* kBars = R"({ "objects": [
  { "name": "Bar", "components": [{ "type": "Slider" }, { "type": "Text" }] },
  { "name": "Keep" }
] })";

// Progress is counted in frames, not seconds: at Speed 2 the bar needs 50 frames to reach 100,
// whether a frame lasts 1/30 or 1/144 s.
TEST_F(PacingFlowTest, LoadingBarFinishesAfterAFixedNumberOfFrames) {
  for (double dt : kFrameTimes) {
    engine.scenes().loadNow(0);
    load(kBars);
    GameObject& bar = *engine.findPath("Bar");
    auto& lb = engine.createObject("Loader").addComponent<FramePacedLoadingBar>();
    lb.slider = bar.getComponent<Slider>();
    lb.displayText = bar.getComponent<Text>();
    lb.Speed = 2;
    lb.Next_Scene = "MainMenu";
    lb.Obj = {engine.findPath("Keep")};
    frames(49, dt);  // 98 of 100
    EXPECT_EQ(lb.check, 0) << dt;
    frames(1, dt);
    EXPECT_EQ(lb.check, 1) << dt;
    EXPECT_EQ(bar.getComponent<Text>()->text, " Done ");
    // Reaching 100 does not switch the scene in the same frame; the change comes later, within one
    // second and two frames.
    EXPECT_EQ(scene(), "Start");
    runFor(1.0 + 2 * dt, dt);
    EXPECT_EQ(scene(), "MainMenu") << dt;
  }
}

TEST_F(PacingFlowTest, LoadingBarStaysEmptyAtTimeScaleZero) {
  load(kBars);
  auto& lb = engine.createObject("Loader").addComponent<FramePacedLoadingBar>();
  lb.slider = engine.findPath("Bar")->getComponent<Slider>();
  lb.displayText = engine.findPath("Bar")->getComponent<Text>();
  lb.Speed = 5;
  engine.setTimeScale(0);
  // At Speed 5 a running bar would be full after 20 frames, so 200 frames leave no doubt that time
  // scale 0 holds it, even though it steps by frames.
  frames(200);
  EXPECT_EQ(lb.check, 0);
  EXPECT_EQ(engine.findPath("Bar")->getComponent<Text>()->text, "0%");
}

TEST_F(PacingFlowTest, LoadingTNStartsItsLoadOnceAfter331StepsAndRestartsOnActivation) {
  load(kBars);
  GameObject& holder = engine.createObject("TN");
  // Activation runs the first step at once, so the slider, text and scene name must be set while
  // the holder is inactive.
  holder.setActive(false);
  auto& tn = holder.addComponent<BackgroundLoadingBar>();
  tn.slider = engine.findPath("Bar")->getComponent<Slider>();
  tn.displayText = engine.findPath("Bar")->getComponent<Text>();
  tn.Next_Scene = "MainMenu";
  holder.setActive(true);  // step 1 runs at once, then one step a frame
  // One step on activation and 329 in frames make 330, each adding 60, so val is 19800 and the
  // load is still pending. The next frame is step 331 and sets check.
  frames(329);
  EXPECT_EQ(tn.check, 0);
  EXPECT_FLOAT_EQ(tn.val, 330 * 60);
  frames(1);
  EXPECT_EQ(tn.check, 1);
  EXPECT_EQ(engine.findPath("Bar")->getComponent<Text>()->text, " Done ");
  // A second activation starts from 0 with one chain of steps, not two.
  holder.setActive(false);
  holder.setActive(true);
  // One step on activation plus ten frames gives 11 * 60 = 660. A chain left over from the first
  // activation would push val beyond that.
  frames(10);
  EXPECT_FLOAT_EQ(tn.val, 11 * 60);
}

TEST_F(PacingFlowTest, MainLoadingSliderFillsInUnscaledTime) {
  // CK decides what a full bar does: with false the scene changes to MainMenu, with true the game
  // stays in Start.
  for (bool ck : {false, true}) {
    engine.scenes().loadNow(0);
    load(kBars);
    GameObject& holder = engine.createObject("Main");
    holder.setActive(false);
    auto& main = holder.addComponent<MainLoadingSlider>();
    main.loading = engine.findPath("Bar")->getComponent<Slider>();
    main.loadingpercent = engine.findPath("Bar")->getComponent<Text>();
    main.sceneName = "MainMenu";
    main.time = 2;
    main.CK = ck;
    engine.setTimeScale(0);  // the bar runs on real time
    holder.setActive(true);
    // Half of the 2 s fill time has passed, so the slider stands near 0.5.
    runFor(1.0);
    EXPECT_NEAR(main.loading.get()->value(), 0.5f, 0.02f);
    runFor(1.1);
    EXPECT_EQ(scene(), ck ? "Start" : "MainMenu") << ck;
    if (ck) {
      // Ten more seconds show that the scene change is really absent with CK set, not just late.
      runFor(10);
      EXPECT_EQ(scene(), "Start");
    }
  }
}

// --- the countdown panel ------------------------------------------------------

TEST_F(PacingFlowTest, CountdownHidesThePanelAfterFourRealSecondsUnlessItIsMainLoading) {
  // The object's name selects the behaviour: a panel called MainLoading stays open when the
  // countdown ends, while another name is hidden.
  for (const char* name : {"Panel", "MainLoading"}) {
    engine.scenes().loadNow(0);
    GameObject& panel = engine.createObject(name);
    panel.setActive(false);
    auto& bar = engine.createObject("Bar", &panel).addComponent<Image>();
    auto& screen = panel.addComponent<CountdownLoadingPanel>();
    screen.loadingBar = &bar;
    screen.coolingDown = true;
    engine.setTimeScale(0);
    // Draining the log here discards earlier lines, so the exact comparison below sees just this
    // pass's countdown.
    debugLines();
    panel.setActive(true);
    runFor(3.9);
    EXPECT_TRUE(panel.activeSelf()) << name;
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0);  // scaled time stands still
    runFor(0.4);
    EXPECT_EQ(panel.activeSelf(), std::string(name) == "MainLoading") << name;
    EXPECT_FALSE(screen.coolingDown);
    // Eight lines in four seconds work out at one per half second, so the count stops at 3 and
    // does not reach 0. Both panels log the same lines.
    EXPECT_EQ(debugLines(), (std::vector<std::string>{
                                "Countdown: 10", "Countdown: 9", "Countdown: 8", "Countdown: 7",
                                "Countdown: 6", "Countdown: 5", "Countdown: 4", "Countdown: 3"}));
    // The time scale belongs to the shared engine, so it is restored before the next pass builds
    // its scene.
    engine.setTimeScale(1);
  }
}

TEST_F(PacingFlowTest, CountdownBarGrowsAFifthPerSecondWhileCoolingDown) {
  GameObject& panel = engine.createObject("MainLoading");
  panel.setActive(false);
  auto& bar = engine.createObject("Bar", &panel).addComponent<Image>();
  auto& screen = panel.addComponent<CountdownLoadingPanel>();
  screen.loadingBar = &bar;
  screen.coolingDown = true;
  panel.setActive(true);
  // The fill follows scaled time, which runs at normal speed here: 2 s at a fifth per second gives
  // 0.4.
  runFor(2.0);
  EXPECT_NEAR(bar.fillAmount(), 0.4f, 0.01f);
}

}  // namespace
}  // namespace hh::test
