// What a lock says when tapped, and the settings screen's choices as the preferences store keeps
// them (the window applies them; tests/window checks that side).

#include "FlowFixture.h"
#include "core/GameObject.h"
#include "core/Preferences.h"
#include "flow/PlayerSettings.h"
#include "flow/SettingsScreen.h"
#include "flow/UnlockHint.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

// Loads small scenes into the test engine, drives them by button clicks or direct method calls,
// and compares the texts, slider values and stored numbers that result. The hint tests turn on
// elapsed time: when a popup appears, how a new tap moves its end, and what hides it early. The
// settings tests follow a choice from the screen's method into the engine's preferences and back
// out to the label or bar that shows it. That store and the open screen carry over from one step
// to the next within a test, so the order of the table rows there matters.
constexpr const char* kHintScene = R"({ "objects": [
  { "name": "Hint", "components": [{ "type": "UnlockHint", "popup": "Hint/Popup",
      "message": "Hint/Popup/Message", "seconds": 3 }],
    "children": [{ "name": "Popup", "active": false, "children": [
      { "name": "Message", "components": [{ "type": "Text" }] } ] }] },
  { "name": "CamelLock", "components": [{ "type": "Button", "onClick": [{ "target": "Hint",
      "call": "UnlockHint.Show", "arg": "Finish the horse levels." }] }] },
  { "name": "Level4Lock", "components": [{ "type": "Button", "onClick": [{ "target": "Hint",
      "call": "UnlockHint.ShowLevel", "arg": 4 }] }] }
] })";

class UnlockHintFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    engine.scenes().loadNow(0);
    load(kHintScene);
    frames(1);
  }
  // The click goes through the button's onClick entry, so the call name and argument written in
  // the scene are tested along with the hint. The name must be a scene object that has a Button,
  // because neither lookup is checked.
  void tap(const char* lock) { engine.findPath(lock)->getComponent<Button>()->click(); }
  bool shown() { return engine.findPath("Hint/Popup")->activeSelf(); }
  std::string text() { return engine.findPath("Hint/Popup/Message")->getComponent<Text>()->text; }
};

TEST_F(UnlockHintFlowTest, ALockSaysWhatOpensItForItsTimeAndANewTapStartsItAgain) {
  tap("CamelLock");
  EXPECT_TRUE(shown());
  EXPECT_EQ(text(), "Finish the horse levels.");
  runFor(2);
  tap("Level4Lock");
  // The argument is the locked level, and the message names the one before it: 4 gives "Finish
  // level 3".
  EXPECT_EQ(text(), "Finish level 3 to open level 4.");
  // Four seconds after the first tap, its own three seconds have run out. The popup is still up
  // only if the second tap, at two seconds, restarted the count to end at five.
  runFor(2);
  EXPECT_TRUE(shown()) << "the second message has its own three seconds";
  // Now at 5.1 seconds, just past that end.
  runFor(1.1);
  EXPECT_FALSE(shown());
  tap("CamelLock");
  engine.findPath("Hint")->getComponent<UnlockHint>()->Hide();
  EXPECT_FALSE(shown()) << "a tap on the message hides it sooner";
  // Runs past the three seconds of the tap that was cut short, to see that nothing brings the
  // popup back.
  runFor(4);
  EXPECT_FALSE(shown());
}

// The settings screen with every control it drives, as the main menu's prefab has them.
constexpr const char* kSettingsScene = R"({ "objects": [
  { "name": "Settings", "components": [{ "type": "SettingsScreen",
      "soundState": "Settings/Sound", "musicState": "Settings/Music",
      "fullscreenState": "Settings/Fullscreen", "soundVolume": "Settings/SoundBar",
      "musicVolume": "Settings/MusicBar", "windowSize": "Settings/Size" }],
    "children": [
      { "name": "Sound", "components": [{ "type": "Text" }] },
      { "name": "Music", "components": [{ "type": "Text" }] },
      { "name": "Fullscreen", "components": [{ "type": "Text" }] },
      { "name": "SoundBar", "components": [{ "type": "Slider" }] },
      { "name": "MusicBar", "components": [{ "type": "Slider" }] },
      { "name": "Size", "components": [{ "type": "Text" }] } ] }
] })";

class SettingsScreenFlowTest : public FlowTest {
 protected:
  SettingsScreen& open() {
    engine.scenes().loadNow(0);
    load(kSettingsScene);
    return *engine.findPath("Settings")->getComponent<SettingsScreen>();
  }
  std::string label(const char* name) {
    return engine.findPath(std::string("Settings/") + name)->getComponent<Text>()->text;
  }
  float bar(const char* name) {
    return engine.findPath(std::string("Settings/") + name)->getComponent<Slider>()->value();
  }
};

TEST_F(SettingsScreenFlowTest, AFreshInstallShowsSoundAndMusicOnAtFullVolumeInADefaultWindow) {
  open();
  EXPECT_EQ(label("Sound"), "On");
  EXPECT_EQ(label("Music"), "On");
  EXPECT_EQ(label("Fullscreen"), "Off");
  // The bars run from 0 to 1 while the store counts in tenths, so a stored 10 shows as 1 and a 9
  // as 0.9.
  EXPECT_FLOAT_EQ(bar("SoundBar"), 1);
  EXPECT_FLOAT_EQ(bar("MusicBar"), 1);
  EXPECT_EQ(label("Size"), "1280 x 720");
  EXPECT_TRUE(engine.prefs().dump().empty()) << "opening the screen writes nothing";
}

TEST_F(SettingsScreenFlowTest, EachChoiceWritesItsKeyAtOnceAndShowsIt) {
  SettingsScreen& s = open();
  struct Case {
    void (SettingsScreen::*op)();
    const char* key;
    // Sound and Music store 1 for off, but Fullscreen stores 1 for on.
    int stored;
    const char* label;  // "Settings/<label>" after the choice, or null
    const char* shows;
  };
  // Each row starts from what the rows above left. The window goes from the default 1280 to 1600,
  // then 1920, stays there, and returns to 1600. The last row reads the height, so both halves of
  // the size must have been written.
  const Case cases[] = {
      {&SettingsScreen::ToggleSound, "Sound", 1, "Sound", "Off"},
      {&SettingsScreen::ToggleSound, "Sound", 0, "Sound", "On"},
      {&SettingsScreen::ToggleMusic, "Music", 1, "Music", "Off"},
      {&SettingsScreen::ToggleFullscreen, "Fullscreen", 1, "Fullscreen", "On"},
      {&SettingsScreen::SoundVolumeUp, "SoundVolume", 10, nullptr, nullptr},  // at the top
      {&SettingsScreen::SoundVolumeDown, "SoundVolume", 9, nullptr, nullptr},
      {&SettingsScreen::MusicVolumeDown, "MusicVolume", 9, nullptr, nullptr},
      {&SettingsScreen::LargerWindow, "WindowWidth", 1600, "Size", "1600 x 900"},
      {&SettingsScreen::LargerWindow, "WindowWidth", 1920, "Size", "1920 x 1080"},
      {&SettingsScreen::LargerWindow, "WindowWidth", 1920, "Size", "1920 x 1080"},  // the largest
      {&SettingsScreen::SmallerWindow, "WindowHeight", 900, "Size", "1600 x 900"},
  };
  for (const Case& c : cases) {
    (s.*c.op)();
    EXPECT_EQ(engine.prefs().getInt(c.key), c.stored) << c.key;
    // Volume rows have no label to compare; their bars are checked after the loop.
    if (c.label) {
      EXPECT_EQ(label(c.label), c.shows) << c.key;
    }
  }
  EXPECT_FLOAT_EQ(bar("SoundBar"), 0.9f);
  EXPECT_FLOAT_EQ(bar("MusicBar"), 0.9f);
  // From 9, nine steps reach 0 and the other three must leave it there.
  for (int i = 0; i < 12; ++i)
    s.MusicVolumeDown();
  EXPECT_EQ(engine.prefs().getInt("MusicVolume"), 0) << "never below silence";
  EXPECT_FLOAT_EQ(bar("MusicBar"), 0);
}

TEST_F(SettingsScreenFlowTest, StoredValuesOutsideTheirRangeReadSafely) {
  struct Case {
    std::map<std::string, int> stored;
    PlayerSettings expected;
  };
  PlayerSettings defaults;
  // An unusable size reads as the default for both width and height, even when one half is good,
  // so noSize stays equal to the defaults.
  PlayerSettings loud = defaults, quiet = defaults, noSize = defaults, sized = defaults;
  loud.soundVolume = PlayerSettings::kMaxVolume;
  quiet.musicVolume = 0;
  sized.width = 1024;
  sized.height = 576;
  PlayerSettings off = defaults;
  off.soundOn = off.musicOn = false;
  const Case cases[] = {
      {{}, defaults},
      {{{"SoundVolume", 99}}, loud},
      {{{"MusicVolume", -3}}, quiet},
      {{{"WindowWidth", 1024}, {"WindowHeight", 0}}, noSize},
      {{{"WindowWidth", 1024}, {"WindowHeight", 576}}, sized},
      // No window has these sizes; 100000 wide once made every windowed start fail.
      {{{"WindowWidth", 100000}, {"WindowHeight", 576}}, noSize},
      {{{"WindowWidth", 1024}, {"WindowHeight", 5}}, noSize},
      {{{"Sound", 1}, {"Music", 1}}, off},
      {{{"Sound", 2}}, defaults},  // only 1 means off, as the game reads "Music"
  };
  for (const Case& c : cases) {
    // A new store for each row keeps one row's keys from reaching the next.
    auto prefs = makeMemoryPreferences();
    for (const auto& [k, v] : c.stored)
      prefs->setInt(k, v);
    // The whole struct is compared, so a bad value must not disturb the other settings either.
    EXPECT_EQ(PlayerSettings::read(*prefs), c.expected) << c.stored.size();
  }
  // A size not in the list steps to its neighbours.
  SettingsScreen& s = open();
  engine.prefs().setInt("WindowWidth", 1500);
  engine.prefs().setInt("WindowHeight", 1000);
  // The width decides the neighbour: 1280 is the next one below 1500. Going by the height of 1000
  // would give 1600 x 900, which is wider than the stored size.
  s.SmallerWindow();
  EXPECT_EQ(label("Size"), "1280 x 720");
}

}  // namespace
}  // namespace hh::test
