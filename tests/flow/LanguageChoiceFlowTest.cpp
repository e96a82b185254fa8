// The settings screen's language choice: "System" on a fresh install, then each shipped language
// by its own name and round again; the choice is the "Language" key, which the window reads.

#include "FlowFixture.h"
#include "core/GameObject.h"
#include "core/Preferences.h"
#include "flow/SettingsScreen.h"
#include "platform/SmallDisk.h"
#include "scene/Translations.h"
#include "ui/Text.h"

#include <fstream>

namespace hh::test {
namespace {

// Two language tables written to a temporary directory give the screen a known list to step
// through, and English is offered too although no table for it is written. The tables go into a
// global before the scene is built. The tests then compare the code stored in the preferences with
// the label on the screen.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Settings", "components": [{ "type": "SettingsScreen", "language": "Settings/Language" }],
    "children": [{ "name": "Language", "components": [{ "type": "Text" }] }] }
] })";

class LanguageChoiceFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tables.path() / "languages");
    // Each temporary stream closes at the end of its statement, so both files are written out
    // before load reads them. The file name supplies the stored code, de, and the name field the
    // label, Deutsch.
    std::ofstream(tables.path() / "languages/de.json") << R"({"name": "Deutsch", "texts": {}})";
    std::ofstream(tables.path() / "languages/fr.json") << R"({"name": "Français", "texts": {}})";
    ASSERT_TRUE(Translations::global().load(tables.path().string()).empty());
  }
  // Translations::global() outlives the fixture, so it is loaded from another directory here;
  // otherwise de and fr would leak into later tests of the same process.
  void TearDown() override { Translations::global().load(HH_TEST_DATA_DIR "/none"); }
  SettingsScreen& open() {
    engine.scenes().loadNow(0);
    load(kScene);
    return *engine.findPath("Settings")->getComponent<SettingsScreen>();
  }
  std::string shown() { return engine.findPath("Settings/Language")->getComponent<Text>()->text; }

  TempDir tables;
};

TEST_F(LanguageChoiceFlowTest, StepsThroughSystemAndEachShippedLanguageRoundAndRound) {
  SettingsScreen& s = open();
  EXPECT_EQ(shown(), "System");
  EXPECT_FALSE(engine.prefs().hasKey("Language")) << "opening the screen writes nothing";
  struct Case {
    void (SettingsScreen::*op)();
    const char* stored;
    const char* shows;
  };
  // The rows are one continuous walk on a single screen, so each depends on the row before: three
  // steps reach fr, the fourth wraps to System, and stepping back from there wraps to fr.
  const Case cases[] = {
      {&SettingsScreen::NextLanguage, "en", "English"},
      {&SettingsScreen::NextLanguage, "de", "Deutsch"},
      {&SettingsScreen::NextLanguage, "fr", "Français"},
      {&SettingsScreen::NextLanguage, "", "System"},
      {&SettingsScreen::PreviousLanguage, "fr", "Français"},
      {&SettingsScreen::PreviousLanguage, "de", "Deutsch"},
  };
  for (const Case& c : cases) {
    (s.*c.op)();
    EXPECT_EQ(engine.prefs().getString("Language"), c.stored);
    EXPECT_EQ(shown(), c.shows);
  }
}

TEST_F(LanguageChoiceFlowTest, AStoredLanguageTheGameDoesNotShipShowsAsSystem) {
  engine.prefs().setString("Language", "tlh");
  SettingsScreen& s = open();
  EXPECT_EQ(shown(), "System");
  // An unknown code takes System's place in the round, so the next step gives en, just as on a
  // fresh install.
  s.NextLanguage();
  EXPECT_EQ(engine.prefs().getString("Language"), "en");
}

}  // namespace
}  // namespace hh::test
