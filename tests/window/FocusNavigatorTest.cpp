// Keyboard and pad focus over any screen's buttons, and the layout's safe area under the banner;
// no display needed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "render/AdOverlay.h"
#include "render/FocusNavigator.h"
#include "render/UiLayout.h"
#include "render/WidgetRenderer.h"
#include "scene/SceneLoader.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"

namespace hh {
namespace {

using D = FocusNavigator::Direction;

// Drives the navigator without a window: a test loads a JSON scene, refreshes, then moves or
// presses and reads back names. Focus works on the last layout, so a change to the scene shows in
// scope() or focused() only after refresh(). Taps are observed through the scene itself, because
// the buttons made by button() play their own name on the "Sound" object.
class FocusTest : public testing::Test {
 protected:
  FocusTest() : engine(makeMemoryPreferences()) {}

  // Builds the parsed objects under a temporary holder and then releases them from it. Nothing is
  // laid out yet, so a test calls refresh() before it asks for the focus.
  void load(const std::string& text) {
    SceneLoader loader(HH_TEST_DATA_DIR "/window");
    auto asset = loader.parseScene(text, "test.json");
    GameObject& holder = engine.createHolder();
    SceneLoader::build(*asset, engine, holder);
    engine.releaseFromHolder(holder, nullptr);
  }
  // The layout has to be rebuilt first, because the navigator takes its buttons from it. No banner
  // height is passed here, and at 1280x720 the window matches the size of the test canvas.
  void refresh() {
    layout.build(engine, 1280, 720);
    focus.refresh(layout);
  }
  // "-" stands for no focused button, so a test can compare names without checking for null.
  std::string focused() {
    Button* b = focus.focused();
    return b ? b->gameObject().name() : "-";
  }
  std::vector<std::string> scope() {
    std::vector<std::string> out;
    for (Button* b : focus.scope())
      out.push_back(b->gameObject().name());
    return out;
  }
  // The buttons tapped so far: each plays its own name on "Sound".
  std::string lastTapped() {
    // Both lookups are dereferenced unchecked, so a scene whose taps are read needs a "Sound"
    // object with an AudioSource. With no one-shot played yet the answer is "-".
    auto* s = engine.findPath("Sound")->getComponent<AudioSource>();
    return s->oneShotCount() ? s->lastOneShot() : "-";
  }
  // Refreshes as well, so the focus already reflects the opened or closed panel when this returns.
  // The path must exist.
  void setActive(const std::string& path, bool on) {
    engine.findPath(path)->setActive(on);
    refresh();
  }

  Engine engine;
  UiLayout layout;
  FocusNavigator focus;
};

// A button at (x, y) from the centre that plays its name when tapped.
std::string button(const std::string& name, int x, int y, int w, int h,
                   const std::string& extra = "") {
  // The text in `extra` lands inside the components array, after the Button, so it has to begin
  // with a comma. Offsets grow to the right and downwards: y = -310 is near the top of a 720-high
  // canvas.
  return R"({ "name": ")" + name + R"(", "components": [{"type": "Widget", "offset": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(, 0], "size": [)" + std::to_string(w) +
         ", " + std::to_string(h) +
         R"(, 0], "background": [0.2, 0.4, 0.8, 1]}, {"type": "Button", "onClick": [{"target": "Sound", "call": "AudioSource.PlayOneShot", "arg": ")" +
         name + R"("}]})" + extra + "]}";
}

// A menu: a back button, a tile under a lock (itself a button), a big play button, two buttons
// below it, a button hidden under a panel, and a dialog with its own two buttons.
std::string menu(const std::string& more = "") {
  std::string lock =
      R"(, "children": [{ "name": "Lock", "components": [{"type": "Widget", "size": [200, 100, 0], "background": [0, 0, 0, 0.5], "order": 1}, {"type": "Button", "onClick": [{"target": "Sound", "call": "AudioSource.PlayOneShot", "arg": "Lock"}]}] }] })";
  // The tile's text ends in "]}". Cutting the last brace reopens the object, so that `lock`, which
  // starts with a comma and brings its own closing brace, can add the children. The lock has the
  // tile's size, 200x100, and so covers it completely.
  std::string tile = button("Tile", 0, -200, 200, 100);
  tile = tile.substr(0, tile.size() - 1) + lock;
  // `more` goes in after the dialog as further children of the Canvas, so it too must start with a
  // comma.
  return R"({ "objects": [
    { "name": "Sound", "components": [{"type": "AudioSource"}] },
    { "name": "Canvas", "components": [{"type": "Widget", "size": [1280, 720, 0]}], "children": [)" +
         button("Back", -530, -310, 180, 60) + "," + tile + "," + button("Play", 0, 0, 300, 90) +
         "," + button("Left", -250, 150, 200, 60) + "," + button("Right", 300, 150, 200, 60) + "," +
         button("Covered", 500, -250, 100, 60) + R"(,
      { "name": "Cover", "components": [{"type": "Widget", "offset": [500, -250, 0], "size": [200, 100, 0], "background": [0.1, 0.1, 0.1, 1]}] },
      { "name": "Dialog", "active": false, "components": [{"type": "Widget", "size": [600, 300, 0], "background": [0, 0, 0, 1], "order": 10}],
        "children": [)" +
         button("No", -100, 0, 160, 60) + "," + button("Yes", 100, 0, 160, 60) + "]}" + more +
         "] } ] }";
}

TEST_F(FocusTest, TheScopeIsWhatATapWouldReachInReadingOrderAndStartsOnTheLargestButton) {
  load(menu());
  refresh();
  ASSERT_TRUE(focus.menuScope());
  // Rows run from top to bottom and each from left to right: Back at y = -310, Lock at -200, Play
  // at 0, then Left and Right, which share 150.
  EXPECT_EQ(scope(), (std::vector<std::string>{"Back", "Lock", "Play", "Left", "Right"}))
      << "the tile under its lock and the button under the panel are out";
  // Play is 300x90 = 27000, ahead of the lock's 200x100 = 20000 and the 200x60 = 12000 of Left and
  // Right.
  EXPECT_EQ(focused(), "Play");
  EXPECT_FALSE(focus.visible()) << "shown only once the keys are used";
  EXPECT_TRUE(focus.reveal());
  EXPECT_FALSE(focus.reveal()) << "the first key only reveals it";
  EXPECT_TRUE(focus.visible());

  // A modal dialog keeps the focus inside; equal buttons start on the first one drawn.
  setActive("Canvas/Dialog", true);
  // Back and Right stay active and lie at least partly outside the 600x300 dialog, yet they leave
  // the scope. No and Yes are both 160x60, so size cannot choose between them.
  EXPECT_EQ(scope(), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(focused(), "No");
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWayAndTabWraps) {
  load(menu());
  refresh();
  struct Step {
    D direction;
    bool moved;
    const char* after;
  };
  // The steps form one walk: each starts where the one before ended, beginning on Play, so
  // inserting or reordering one changes those after it. Down from Play picks Left because it is
  // 250 off to the side and Right is 300. Left from Right passes over Play, whose edge at 150 is
  // also clear of Right's at 200, because Left is in the same row.
  const Step steps[] = {
      {D::Up, true, "Lock"},     {D::Up, true, "Back"},   {D::Up, false, "Back"},
      {D::Right, true, "Lock"},  {D::Down, true, "Play"}, {D::Down, true, "Left"},
      {D::Right, true, "Right"}, {D::Left, true, "Left"}, {D::Down, false, "Left"},
      {D::Left, true, "Back"},  // nothing straight ahead: the nearest button on that side
      {D::Down, true, "Lock"},  // the next row down
      {D::Right, true, "Right"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(focus.move(s.direction), s.moved) << s.after;
    EXPECT_EQ(focused(), s.after);
  }
  EXPECT_TRUE(focus.step(1));
  EXPECT_EQ(focused(), "Back") << "past the last button, Tab starts again";
  EXPECT_TRUE(focus.step(-1));
  EXPECT_EQ(focused(), "Right");
}

// The main menu's and the settings screen's faults: Down from the small x2 in the top corner
// went past Play to a corner button; Left from the sound switch jumped to the window size's
// "<" a row below (its centre lay left of the switch's centre, not past its edge).
TEST_F(FocusTest, DownGoesToTheNextRowAndSidewaysOnlyToButtonsPastTheEdge) {
  struct Step {
    const char* from;
    D direction;
    const char* after;
  };
  struct Screen {
    std::string buttons;
    std::vector<Step> steps;
  };
  // On the first screen, Corner is only 100 sideways from X2 but 600 below it, while Play is 400
  // sideways and 320 below: the nearer row wins over the better aligned column. On the second,
  // Switch spans x -290 to -130 and Smaller -280 to -210, so Smaller does not lie past the left
  // edge and Left stays put.
  const Screen screens[] = {
      {button("X2", -400, -300, 70, 50) + "," + button("Play", 0, 20, 300, 90) + "," +
           button("Video", 0, 175, 300, 64) + "," + button("Corner", -500, 300, 220, 60),
       {{"X2", D::Down, "Play"}, {"Play", D::Down, "Video"}, {"Video", D::Down, "Corner"}}},
      {button("Switch", -210, -150, 160, 60) + "," + button("Minus", 130, -150, 70, 60) + "," +
           button("Smaller", -245, 120, 70, 60) + "," + button("Larger", 125, 120, 70, 60),
       {{"Switch", D::Left, "Switch"},
        {"Switch", D::Right, "Minus"},
        {"Switch", D::Down, "Smaller"},
        {"Smaller", D::Up, "Switch"},
        {"Smaller", D::Left, "Smaller"},
        {"Larger", D::Up, "Minus"}}},
  };
  for (const Screen& screen : screens) {
    // From the second screen on, the previous Canvas is destroyed and a frame is run before
    // another of the same name is loaded, so that paths and focus do not meet the old buttons.
    if (GameObject* old = engine.findPath("Canvas")) {
      engine.destroy(*old);
      engine.runFrame(0.02);
    }
    load(R"({ "objects": [
      { "name": "Sound", "components": [{"type": "AudioSource"}] },
      { "name": "Canvas", "components": [{"type": "Widget", "size": [1280, 720, 0]}], "children": [)" +
         screen.buttons + "] } ] }");
    refresh();
    for (const Step& s : screen.steps) {
      // Tabs round to the starting button. Eight steps are more than a full turn of the four
      // buttons here, and the assertion below catches a name that was not reached.
      for (int i = 0; i < 8 && focused() != s.from; ++i)
        focus.step(1);
      ASSERT_EQ(focused(), s.from);
      // The result is not checked, since some cases expect no move at all; those name the same
      // button as start and end.
      focus.move(s.direction);
      EXPECT_EQ(focused(), s.after) << "from " << s.from;
    }
  }
}

// Coming back from the spin wheel (another scene) landed on Play, not on Spin.
TEST_F(FocusTest, AScreenShownAgainFocusesTheButtonItWasLeftOn) {
  focus.setScreen("MainMenu");
  load(menu());
  refresh();
  focus.move(D::Down);
  ASSERT_EQ(focused(), "Left");
  focus.setScreen("SpinWheel");
  // The buttons focused under "MainMenu" are destroyed here and the menu is built anew, so the
  // remembered place has to survive the objects: the Left found at the end is a different Button
  // from the one left.
  engine.destroy(*engine.findPath("Canvas"));
  engine.runFrame(0.02);
  load(menu());
  refresh();
  EXPECT_EQ(focused(), "Play") << "a screen not seen before starts on its largest button";
  // Only the screen's name changes here, the buttons stay; the refresh is what applies the
  // remembered place.
  focus.setScreen("MainMenu");
  refresh();
  EXPECT_EQ(focused(), "Left");
}

TEST_F(FocusTest, EnterTapsTheFocusedButtonOnReleaseAndBackFindsTheWayOut) {
  load(menu());
  refresh();
  EXPECT_TRUE(focus.press());
  EXPECT_EQ(lastTapped(), "-") << "pressed, not yet tapped";
  EXPECT_TRUE(focus.release());
  EXPECT_EQ(lastTapped(), "Play");
  EXPECT_FALSE(focus.release()) << "one release per press";

  focus.move(D::Up);
  focus.press();
  focus.release();
  EXPECT_EQ(lastTapped(), "Lock") << "a lock answers like any button";

  // back() taps by itself, with no press and release, and does so although the focus is on Lock.
  EXPECT_TRUE(focus.back());
  EXPECT_EQ(lastTapped(), "Back");
  setActive("Canvas/Dialog", true);
  EXPECT_TRUE(focus.back());
  EXPECT_EQ(lastTapped(), "No") << "a dialog's way out comes before the screen's";
}

TEST_F(FocusTest, ClosingAPanelReturnsTheFocusToWhereItWas) {
  load(menu());
  refresh();
  focus.move(D::Down);
  ASSERT_EQ(focused(), "Left");
  setActive("Canvas/Dialog", true);
  // Moves off the dialog's default, so that closing it must restore the menu's own place, Left,
  // and neither the dialog's last button nor the default, Play.
  focus.move(D::Right);
  EXPECT_EQ(focused(), "Yes");
  setActive("Canvas/Dialog", false);
  EXPECT_EQ(focused(), "Left");
}

TEST_F(FocusTest, HeldControlsMakeADrivingScopeWithoutFocusUnlessADialogIsUp) {
  // The pedal acts through onPress where the menu's buttons use onClick, and that one held control
  // turns the whole screen into a driving scope.
  std::string pedal =
      R"(,{ "name": "Pedal", "components": [{"type": "Widget", "offset": [500, 200, 0], "size": [120, 120, 0]}, {"type": "Button", "onPress": [{"target": "Sound", "call": "AudioSource.Play"}]}] })";
  load(menu(pedal));
  refresh();
  EXPECT_FALSE(focus.menuScope());
  EXPECT_EQ(focus.focused(), nullptr);
  // With no menu scope, press() and back() return false and tap nothing, although Play and Back
  // are still on screen.
  EXPECT_FALSE(focus.press());
  EXPECT_FALSE(focus.back());
  setActive("Canvas/Dialog", true);
  EXPECT_TRUE(focus.menuScope()) << "the pause panel over the pedals is a menu";
  EXPECT_EQ(focused(), "No");
}

TEST_F(FocusTest, APulsingHighlightDoesNotMakeAButtonTheDefault) {
  load(menu());
  // Doubled, Left would measure 400x120 = 48000 and beat Play's 27000, so the default has to be
  // chosen by size without the object's scale.
  engine.findPath("Canvas/Left")->transform().setLocalScale({2, 2, 1});
  refresh();
  EXPECT_EQ(focused(), "Play");
}

// [SECTION] The safe area under the banner

TEST(SafeArea, ScreensKeepTheBannersBandClearAndFillTheWindowAtEverySize) {
  Engine engine(makeMemoryPreferences());
  SceneLoader loader(HH_TEST_DATA_DIR "/window");
  // Without the band the title's top edge would be at 40 - 35 = 5 and Top's at 30 - 30 = 0, both
  // under a banner. Top sits outside the Canvas to show that the band applies to root elements
  // too. Corner's far edges fall exactly on the window's corner.
  auto asset = loader.parseScene(R"({ "objects": [
    { "name": "Canvas", "components": [{"type": "Widget", "size": [1280, 720, 0], "background": [0, 0, 0, 1]}], "children": [
      { "name": "Title", "components": [{"type": "Widget", "anchor": [0.5, 0, 0], "offset": [0, 40, 0], "size": [800, 70, 0]}, {"type": "Text", "text": "Title"}] },
      { "name": "Corner", "components": [{"type": "Widget", "anchor": [1, 1, 0], "offset": [-50, -50, 0], "size": [100, 100, 0]}, {"type": "Image"}] }
    ] },
    { "name": "Top", "components": [{"type": "Widget", "anchor": [0, 0, 0], "offset": [60, 30, 0], "size": [120, 60, 0]}, {"type": "Image"}] }
  ] })",
                                 "test.json");
  GameObject& holder = engine.createHolder();
  SceneLoader::build(*asset, engine, holder);
  engine.releaseFromHolder(holder, nullptr);
  // The reference shape, a squarer one, a very wide one, a small one and a portrait one, so that
  // both width and height get to be the tight side.
  const float sizes[][2] = {{1280, 720}, {1024, 768}, {2560, 1080}, {800, 600}, {720, 1280}};
  for (const auto& s : sizes) {
    float w = s[0], h = s[1];
    UiLayout layout;
    layout.build(engine, w, h, AdOverlay::kBannerHeight);
    // The banner is sized with the layout's own scale, so the layout must be built before its
    // rectangle is asked for.
    UiRect banner = WidgetRenderer::adRect(AdOverlay::Kind::Banner, w, h, layout.scale());
    auto rect = [&](const char* path) { return layout.find(*engine.findPath(path))->rect; };
    UiRect canvas = rect("Canvas"), title = rect("Canvas/Title"), top = rect("Top"),
           corner = rect("Canvas/Corner");
    EXPECT_FLOAT_EQ(canvas.w, w) << w << "x" << h << ": a screen fills the window";
    EXPECT_FLOAT_EQ(canvas.h, h) << w << "x" << h;
    EXPECT_GE(title.y, banner.y + banner.h - 0.01f) << w << "x" << h << ": the title";
    EXPECT_GE(top.y, banner.y + banner.h - 0.01f) << w << "x" << h << ": a top-level element";
    EXPECT_NEAR(corner.x + corner.w, w, 0.01f) << w << "x" << h << ": edges stay on edges";
    EXPECT_NEAR(corner.y + corner.h, h, 0.01f) << w << "x" << h;
    // An upper bound and not an equality, because a narrow window such as 720x1280 can need a
    // smaller scale to fit its width.
    EXPECT_LE(layout.scale(), h / (720 + AdOverlay::kBannerHeight) + 1e-6f)
        << "the reference screen and the band fit the height";
  }
}

}  // namespace
}  // namespace hh
