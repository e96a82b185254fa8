// The window's pieces that need no display: rich text, screen layout and hit testing, the
// pointer as touch, the synthesised clips, the audio mixer's rules, shapes and PNG files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "render/AudioMixer.h"
#include "render/ClipLibrary.h"
#include "render/PixelImage.h"
#include "render/PointerControls.h"
#include "render/PrimitiveMesh.h"
#include "render/RichText.h"
#include "render/UiLayout.h"
#include "render/WidgetRenderer.h"
#include "scene/SceneLoader.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"

namespace hh {
namespace {

// [SECTION] Rich text

TEST(RichText, SplitsRunsByTheTagsItUnderstands) {
  // The base colour handed to the parser; the loop below checks text and size but not colour.
  const Color white{1, 1, 1, 1};
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, float>> runs;  // text, size
  };
  // The third case shows that sizes nest as a stack: b is 10, c is 50, and closing the inner tag
  // brings d back to 10 before e returns to the base 20. Bold leaves the size alone, and a tag
  // with no text after it yields no run.
  const Case cases[] = {
      {"plain", {{"plain", 20}}},
      {"<size=35>Level</size> 3", {{"Level", 35}, {" 3", 20}}},
      {"a<size=10>b<size=50>c</size>d</size>e",
       {{"a", 20}, {"b", 10}, {"c", 50}, {"d", 10}, {"e", 20}}},
      {"<b>bold</b>", {{"bold", 20}}},
      // Not tags we know, or broken: kept as text.
      {"1 < 2 > 0", {{"1 < 2 > 0", 20}}},
      {"<size=abc>x", {{"<size=abc>x", 20}}},
      {"<wave>x</wave>", {{"<wave>x</wave>", 20}}},
      {"x</size>", {{"x</size>", 20}}},
      {"<size=30>", {}},
  };
  for (const Case& c : cases) {
    auto runs = RichText::parse(c.text, 20, white);
    // Must be an ASSERT: the loop below indexes the expected runs by the parsed count, so a
    // surplus run would read past their end.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
      EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].second) << c.text;
    }
  }
}

TEST(RichText, ColoursAndBoldFollowTheStack) {
  // Gives four runs: "red ", "bold", the lone space between the two colour tags, and "y". The
  // space counts because text outside the tags falls back to the base style.
  auto runs = RichText::parse("<color=#ff000080>red <b>bold</b></color> <color=yellow>y</color>",
                              20, Color{1, 1, 1, 1});
  ASSERT_EQ(runs.size(), 4u);
  // The last two of the eight hex digits are the alpha: 80 is 128, so 128 / 255. Without the .f
  // the division would be an integer one and give 0.
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 128 / 255.f}));
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[1].color, runs[0].color);
  EXPECT_EQ(runs[2].color, (Color{1, 1, 1, 1}));
  EXPECT_FALSE(runs[2].bold);
  EXPECT_EQ(runs[3].text, "y");
  EXPECT_EQ(RichText::plain("<size=35>Level</size> <b>3</b>"), "Level 3");
}

// [SECTION] Layout and hit testing

class LayoutTest : public testing::Test {
 protected:
  LayoutTest() : engine(makeMemoryPreferences()) {}

  // Parses the text, builds its objects under a temporary holder, then releases them from it, so
  // that tests can look them up by paths that start at the scene's own roots, such as "Canvas/Go".
  void load(const std::string& text) {
    SceneLoader loader(HH_TEST_DATA_DIR "/window");
    auto asset = loader.parseScene(text, "test.json");
    GameObject& holder = engine.createHolder();
    SceneLoader::build(*asset, engine, holder);
    engine.releaseFromHolder(holder, nullptr);
  }
  // Needs a layout already built and a path that exists, since the found object is dereferenced
  // unchecked. An object without a layout node gives -1 in all four fields, so a test comparing it
  // with a real rectangle fails instead of reading a null node.
  UiRect rectOf(const std::string& path) {
    const UiNode* n = layout.find(*engine.findPath(path));
    return n ? n->rect : UiRect{-1, -1, -1, -1};
  }

  Engine engine;
  UiLayout layout;
};

// The offset runs from the anchor point to the widget's centre: TopLeft at (60, 30) with size 120
// x 60 starts at (0, 0), and Corner starts at 1280 - 50 - 50 = 1180 across and 720 - 50 - 50 = 620
// down. Big names no anchor and lands in the middle of its parent.
constexpr const char* kPanels = R"({ "objects": [
  { "name": "Canvas", "components": [{"type": "Widget", "size": [1280, 720, 0]}], "children": [
    { "name": "TopLeft", "components": [{"type": "Widget", "anchor": [0, 0, 0],
        "offset": [60, 30, 0], "size": [120, 60, 0], "background": [1, 0, 0, 1]}], "children": [
      { "name": "Label", "components": [{"type": "Text", "text": "x"}] } ] },
    { "name": "Corner", "components": [{"type": "Widget", "anchor": [1, 1, 0],
        "offset": [-50, -50, 0], "size": [100, 100, 0]}] },
    { "name": "Big", "scale": [2, 2, 1], "components": [{"type": "Widget", "size": [100, 50, 0]}],
      "children": [{ "name": "Inner", "components": [{"type": "Widget", "anchor": [0, 0, 0],
        "offset": [10, 5, 0], "size": [20, 10, 0]}] }] },
    { "name": "Hidden", "active": false, "components": [{"type": "Widget"}, {"type": "Button"}] }
  ] } ] })";

TEST_F(LayoutTest, PlacesWidgetsByAnchorOffsetAndSizeScaledToTheWindow) {
  load(kPanels);
  struct Case {
    float width, height;
    const char* path;
    UiRect expected;
  };
  // A 640 x 360 window is half the canvas, so offsets and sizes halve: Corner starts at 640 - 25 -
  // 25 = 590. Inner takes on the doubling of Big: 20 x 10 becomes 40 x 20, and its offset (10, 5)
  // becomes (20, 10), which puts its corner exactly on Big's.
  const Case cases[] = {
      {1280, 720, "Canvas/TopLeft", {0, 0, 120, 60}},
      {1280, 720, "Canvas/TopLeft/Label", {0, 0, 120, 60}},  // no Widget: fills its parent
      {1280, 720, "Canvas/Corner", {1180, 620, 100, 100}},
      {640, 360, "Canvas/TopLeft", {0, 0, 60, 30}},
      {640, 360, "Canvas/Corner", {590, 310, 50, 50}},
      // Scale about the centre, passed on to children: 200 x 100 around (640, 360).
      {1280, 720, "Canvas/Big", {540, 310, 200, 100}},
      {1280, 720, "Canvas/Big/Inner", {540, 310, 40, 20}},
  };
  for (const Case& c : cases) {
    // The rectangles belong to one window size, so the layout is built anew for each case before
    // any is read.
    layout.build(engine, c.width, c.height);
    UiRect r = rectOf(c.path);
    EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.path << " at " << c.width;
    EXPECT_NEAR(r.y, c.expected.y, 0.01) << c.path << " at " << c.width;
    EXPECT_NEAR(r.w, c.expected.w, 0.01) << c.path << " at " << c.width;
    EXPECT_NEAR(r.h, c.expected.h, 0.01) << c.path << " at " << c.width;
  }
  // An inactive object gets no node at all, so it can neither be drawn from the layout nor hit.
  EXPECT_EQ(layout.find(*engine.findPath("Canvas/Hidden")), nullptr);
}

TEST_F(LayoutTest, AWiderCanvasKeepsElementsOnTheirEdges) {
  // The full-size canvas follows the screen's wider rectangle; a 1920 x 720 window keeps the
  // reference scale 1 and the corner widget at the right edge.
  load(R"({ "objects": [{ "name": "Corner", "components": [{"type": "Widget",
      "anchor": [1, 1, 0], "offset": [-50, -50, 0], "size": [100, 100, 0]}] }] })");
  // Corner is a root here, with no Canvas above it, so its anchor refers to the screen's
  // rectangle. Were that still 1280 wide and centred, the right edge would come out at 1600
  // instead of 1920.
  layout.build(engine, 1920, 720);
  UiRect r = rectOf("Corner");
  EXPECT_FLOAT_EQ(r.x + r.w, 1920);
  EXPECT_FLOAT_EQ(r.y + r.h, 720);
}

// Go covers x 540 to 740 and y 310 to 410, its Icon the middle 50 x 50. Caption has no Widget and
// so fills Go, yet its text must not stop a tap. Cover comes last among its siblings and therefore
// lies on top once active. Press, release and click each act differently on Sound, so a test can
// tell from the source which of them ran.
constexpr const char* kButtons = R"({ "objects": [
  { "name": "Sound", "components": [{"type": "AudioSource", "clip": "walk"}] },
  { "name": "Canvas", "components": [{"type": "Widget", "size": [1280, 720, 0]}], "children": [
    { "name": "Go", "components": [{"type": "Widget", "offset": [0, 0, 0], "size": [200, 100, 0]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Sound", "call": "AudioSource.PlayOneShot", "arg": "click"}],
         "onPress": [{"target": "Sound", "call": "AudioSource.Play"}],
         "onRelease": [{"target": "Sound", "call": "AudioSource.Stop"}]}],
      "children": [{ "name": "Icon", "components": [{"type": "Widget", "size": [50, 50, 0]}, {"type": "Image"}] },
                   { "name": "Caption", "components": [{"type": "Text", "text": "Go"}] }] },
    { "name": "Off", "components": [{"type": "Widget", "offset": [400, 0, 0], "size": [100, 100, 0]},
        {"type": "Image"}, {"type": "Button", "interactable": false}] },
    { "name": "Cover", "active": false, "components": [{"type": "Widget", "size": [1280, 720, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}] }
  ] } ] })";

TEST_F(LayoutTest, ATapReachesTheTopmostButtonOrIsBlocked) {
  load(kButtons);
  layout.build(engine, 1280, 720);
  GameObject* go = engine.findPath("Canvas/Go");
  struct Case {
    float x, y;
    GameObject* expected;
  };
  const Case cases[] = {
      {560, 330, go},        // on the button, outside its children
      {640, 360, go},        // on its icon: the tap goes to the button
      {1040, 360, nullptr},  // a button that is not interactable
      {100, 100, nullptr},   // empty screen
  };
  for (const Case& c : cases) {
    Button* b = layout.buttonAt(c.x, c.y);
    // Compares the owning objects, with null standing for no button hit.
    EXPECT_EQ(b ? &b->gameObject() : nullptr, c.expected) << c.x << "," << c.y;
  }
  engine.findPath("Canvas/Cover")->setActive(true);
  // Activating Cover shows up in hit testing after a rebuild. Cover has an Image but no Button, so
  // the expected null means that a hit on it ends the search rather than falling through to Go.
  layout.build(engine, 1280, 720);
  EXPECT_EQ(layout.buttonAt(640, 360), nullptr) << "a panel over the button takes the tap";
}

TEST_F(LayoutTest, ThePointerTapsHoldsAndCancelsLikeAFinger) {
  load(kButtons);
  layout.build(engine, 1280, 720);
  AudioSource& sound = *engine.findPath("Sound")->getComponent<AudioSource>();
  // The pointer writes into the engine's own input, which is why the touch count and mouse button
  // can be read back from there.
  PointerControls pointer(engine.input());

  pointer.down(layout, 640, 360);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(sound.isPlaying()) << "pressing runs the press bindings";
  EXPECT_TRUE(engine.input().mouseButton());
  EXPECT_EQ(engine.input().touchCount(), 1);
  EXPECT_EQ(sound.oneShotCount(), 0) << "no tap before the pointer goes up";

  // Ten pixels away from the press but still within Go, so it counts as a tap: press and release
  // need to share the button, not the point.
  pointer.up(layout, 650, 370);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_EQ(sound.oneShotCount(), 1);
  EXPECT_EQ(engine.input().touchCount(), 0);

  // Released away from the button: the hold ends, but no tap.
  pointer.down(layout, 640, 360);
  // Outside Go. The release binding still has to run, or the sound started by the press would go
  // on playing.
  pointer.up(layout, 100, 100);
  EXPECT_FALSE(sound.isPlaying());
  // The count is carried over from the first tap, so 1 means that this release added none.
  EXPECT_EQ(sound.oneShotCount(), 1);
}

// [SECTION] Clips and the mixer

TEST(ClipLibrary, EveryNamedClipIsHeardAsSomething) {
  ClipLibrary clips;
  for (const char* own : {"engine", "walk", "up", "kick", "click", "coin", "typewriter", "horse",
                          "bear", "sheep", "goat", "camel", "tiger", "dog", "cow"}) {
    // Must stop the test on a missing name, because the lookup below would throw.
    ASSERT_TRUE(clips.clips().count(own)) << own;
    const auto& s = *clips.clips().at(own);
    float peak = 0;
    for (float v : s)
      peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f) << own << " is silent";
    EXPECT_LE(peak, 1.0f) << own;
  }
  struct Case {
    const char* sceneName;
    const char* clip;
  };
  // Names match by a keyword inside them, whatever the case: "TruckEngine" finds engine. A name
  // without a known keyword gets the blip.
  const Case cases[] = {{"TruckEngine", "engine"}, {"dog_bark", "dog"}, {"HorseNeigh", "horse"},
                        {"btnclick", "click"},     {"Coin", "coin"},    {"unknown thing", "blip"}};
  for (const Case& c : cases) {
    EXPECT_EQ(clips.find(c.sceneName), clips.clips().at(c.clip)) << c.sceneName;
  }
}

class MixerTest : public LayoutTest {
 protected:
  // Returns the peak of the next 4096 frames, two samples to a frame. Mixing moves the voices on,
  // so a call is not a mere measurement: a short clip can end during it.
  float loudness(AudioMixer& mixer) {
    std::vector<float> out(2 * 4096, 0.0f);
    mixer.mix(out.data(), 4096);
    float peak = 0;
    for (float v : out)
      peak = std::max(peak, std::abs(v));
    return peak;
  }
  ClipLibrary clips;
};

TEST_F(MixerTest, PlaysSourcesOnlyWhileAListenerHears) {
  load(R"({ "objects": [
    { "name": "Ears", "components": [{"type": "AudioListener"}] },
    { "name": "Hum", "components": [{"type": "AudioSource", "clip": "engine", "loop": true}] } ] })");
  AudioMixer mixer(clips);
  AudioSource& hum = *engine.findPath("Hum")->getComponent<AudioSource>();
  // The mixer learns of changes to sources, listeners and the mute switch through sync, so each
  // change below is followed by one before anything is measured.
  mixer.sync(engine);
  EXPECT_EQ(mixer.voiceCount(), 0) << "nothing plays before Play";
  hum.play();
  mixer.sync(engine);
  EXPECT_EQ(mixer.voiceCount(), 1);
  EXPECT_GT(loudness(mixer), 0.05f);

  engine.findPath("Ears")->setActive(false);
  mixer.sync(engine);
  EXPECT_EQ(mixer.gain(), 0.0f);
  EXPECT_EQ(loudness(mixer), 0.0f) << "no listener: nothing is heard";

  engine.findPath("Ears")->setActive(true);
  // The listener is back on first, so the silence can come from the mute alone; likewise the mute
  // is lifted before the volume is tried.
  mixer.setMuted(true);
  mixer.sync(engine);
  EXPECT_EQ(loudness(mixer), 0.0f) << "the sound switch mutes everything";
  mixer.setMuted(false);

  hum.volume = 0;
  mixer.sync(engine);
  EXPECT_EQ(loudness(mixer), 0.0f) << "volume follows the source";
  hum.stop();
  mixer.sync(engine);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, OneShotsRunToTheirEndBesideThePlayingClip) {
  load(R"({ "objects": [
    { "name": "Ears", "components": [{"type": "AudioListener"}] },
    { "name": "Ui", "components": [{"type": "AudioSource", "clip": "walk", "loop": true}] } ] })");
  AudioMixer mixer(clips);
  AudioSource& ui = *engine.findPath("Ui")->getComponent<AudioSource>();
  ui.play();
  ui.playOneShot("click");
  ui.playOneShot("click");
  mixer.sync(engine);
  // One voice for the loop and one for each click: two equal one-shots overlap rather than replace
  // each other.
  EXPECT_EQ(mixer.voiceCount(), 3);
  mixer.sync(engine);
  EXPECT_EQ(mixer.voiceCount(), 3) << "a one-shot starts once";
  // Called for its side effect of playing the clicks out; the peak is not needed. The count then
  // drops without another sync.
  loudness(mixer);  // 4096 frames: longer than the 50 ms click
  EXPECT_EQ(mixer.voiceCount(), 1) << "one-shots end, the loop goes on";
  // The game hears how long the synthesised clips last.
  EXPECT_NEAR(AudioSource::clipSeconds("click"), 0.05f, 0.001f);
}

// [SECTION] The gauge's ring

// The ring beats on the clock, a steady pulse at its rate whether the gauge fills fast, slowly
// or stands still; none on an empty or a full gauge.
TEST(GaugeRing, BeatsOnTheClockWhateverTheFillDoes) {
  // An empty gauge and a full one show no ring; the time 0.4 is arbitrary.
  EXPECT_FALSE(WidgetRenderer::gaugeRing(0.4, 0).shown);
  EXPECT_FALSE(WidgetRenderer::gaugeRing(0.4, 1).shown);
  const double period = 1 / WidgetRenderer::kGaugeBeatsPerSecond;
  // Four seconds of frames, the fill standing still or racing from empty to full.
  for (bool filling : {false, true}) {
    SCOPED_TRACE(filling ? "filling" : "standing");
    int beats = 0;
    // The start values lie outside the expected sizes, so the first frame replaces both lowest and
    // highest.
    float last = 0, lowest = 9, highest = 0;
    bool rising = false;
    for (int frame = 0; frame < 240; ++frame) {
      double t = frame / 60.0;
      // Runs from 0.01 to about 0.986, never reaching 0 or 1, where the ring would be hidden and
      // the ASSERT below would fail.
      float fill = filling ? 0.01f + 0.98f * static_cast<float>(frame) / 240 : 0.5f;
      WidgetRenderer::GaugeRing ring = WidgetRenderer::gaugeRing(t, fill);
      ASSERT_TRUE(ring.shown);
      // One period is 1 / 1.5, about 0.667 s. Asking at another fill as well checks in one step
      // that the beat repeats and that the fill has no say in it.
      WidgetRenderer::GaugeRing again = WidgetRenderer::gaugeRing(t + period, 0.3f);
      EXPECT_NEAR(ring.size, again.size, 1e-4) << "the same beat a period on, at any fill";
      EXPECT_NEAR(ring.alpha, again.alpha, 1e-4);
      // Counts a beat at the first smaller size after a growing one. It reads the previous frame's
      // rising and last, so it must come before both are updated. Frame 0 is left out because last
      // holds no real size yet.
      if (frame > 0 && rising && ring.size < last) ++beats;
      rising = frame > 0 && ring.size > last;
      last = ring.size;
      lowest = std::min(lowest, ring.size);
      highest = std::max(highest, ring.size);
    }
    EXPECT_EQ(beats, 6) << "1.5 beats a second for four seconds";
    EXPECT_GT(highest - lowest, 0.05f) << "a beat the eye sees";
  }
}

// [SECTION] Shapes and pictures

TEST(PrimitiveMesh, ShapesHaveTheirDocumentedSizes) {
  struct Case {
    const char* shape;
    Vec3 min, max;
  };
  const Case cases[] = {
      {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", {-5, 0, -5}, {5, 0, 5}},
      {"teapot", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    PrimitiveMesh m = PrimitiveMesh::build(c.shape);
    ASSERT_EQ(m.vertices().size() % 3, 0u) << c.shape;
    // Runs the same checks on the lower corner, then the upper. The tolerance leaves room for
    // round shapes built from flat triangles, which may fall slightly short of their bounds.
    for (auto [got, want] : {std::pair{m.min(), c.min}, std::pair{m.max(), c.max}}) {
      EXPECT_NEAR(got.x, want.x, 0.02) << c.shape;
      EXPECT_NEAR(got.y, want.y, 0.02) << c.shape;
      EXPECT_NEAR(got.z, want.z, 0.02) << c.shape;
    }
    const auto& v = m.vertices();
    for (std::size_t i = 0; i < v.size(); i += 3) {
      ASSERT_NEAR(v[i].normal.length(), 1.0f, 1e-3) << c.shape;
      // Counter-clockwise seen from outside: the winding agrees with the normals (the
      // renderer culls the other side).
      Vec3 face = cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
      // The sum points the way the three corners face on the whole; only the sign of its dot
      // product with the face matters, so it needs no normalising.
      Vec3 normals = v[i].normal + v[i + 1].normal + v[i + 2].normal;
      // A triangle with no area, as can occur where corners coincide, has no facing to compare,
      // and its zero dot product would fail the check.
      if (face.length() > 1e-6f) {
        ASSERT_GT(dot(face, normals), 0) << c.shape << " triangle " << i / 3;
      }
    }
  }
}

TEST(PixelImage, PngFilesKeepEveryPixel) {
  PixelImage image(7, 3);
  // Red climbs by 12 to 240, still within a byte, and green falls from 255 to 235, so no two
  // pixels are alike and a swapped row or column shows up.
  for (int i = 0; i < 21; ++i) {
    image.data()[i] = {static_cast<std::uint8_t>(i * 12), static_cast<std::uint8_t>(255 - i), 7,
                       255};
  }
  // The process id keeps test runs going on at the same time from overwriting each other's file.
  std::string path =
      (std::filesystem::temp_directory_path() / ("hh_pixels_" + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(image.writePng(path));
  PixelImage back = PixelImage::readPng(path);
  // Removed before the checks, so a failing ASSERT leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(back.at(x, y).r, image.at(x, y).r);
      EXPECT_EQ(back.at(x, y).g, image.at(x, y).g);
    }
  }
  image.flipRows();
  // Row 2 starts at index 2 * 7 = 14, so after the flip its red, 14 * 12 = 168, is at the top.
  EXPECT_EQ(image.at(0, 0).r, 14 * 12);
  EXPECT_FALSE(PixelImage().writePng(path));
  // A file that cannot be read comes back as an empty image, so callers have to test for that.
  EXPECT_TRUE(PixelImage::readPng("/nonexistent/x.png").empty());
}

}  // namespace
}  // namespace hh
