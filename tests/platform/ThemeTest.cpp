// The screens' theme: scene data names the theme's colours and font sizes, a name the theme
// lacks is an error of the scene file's line that lists what the theme has, and a theme file
// written wrongly is an error of its own line; a folder without one has the plain theme.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SmallDisk.h"
#include "TestClock.h"
#include "core/Engine.h"
#include "core/Theme.h"
#include "scene/JsonText.h"
#include "scene/SceneManager.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace hh::test {
namespace {

constexpr const char* kTheme = R"({
  "colours": { "panel": [0.1, 0.2, 0.3], "text": [1, 0.9, 0.8, 0.5], "focus": [0, 1, 0, 1] },
  "fontSizes": { "body": 26, "title": 48 },
  "rounding": 0.25, "maxRounding": 12
})";

constexpr const char* kScreen = R"({ "objects": [
  { "name": "Panel", "components": [ { "type": "Widget", "background": "panel" },
                                     { "type": "Text", "fontSize": "title", "color": "text" } ] }
] })";

class ThemeTest : public testing::Test {
 protected:
  // A data folder holding a build list and, unless null, `theme` as its theme.json.
  void folder(const char* theme) {
    std::ofstream(dir.path() / "build.json") << R"({"scenes": []})";
    if (theme) std::ofstream(dir.path() / "theme.json") << theme;
  }
  void useFolder() { engine.scenes().setDataDir(dir.path().string()); }
  void TearDown() override { Theme::setCurrent(Theme::plain()); }

  TempDir dir;
  Engine engine{makeMemoryPreferences()};
};

TEST_F(ThemeTest, ScreensNameTheThemesColoursAndSizes) {
  folder(kTheme);
  useFolder();
  engine.scenes().addFromText(kScreen, "screen.json");
  GameObject* panel = engine.findPath("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getComponent<Widget>()->background, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(panel->getComponent<Text>()->fontSize, 48);
  EXPECT_EQ(panel->getComponent<Text>()->color, (Color{1, 0.9f, 0.8f, 0.5f}));
  // The renderer's looks: the theme's where it has them, the plain ones elsewhere.
  EXPECT_EQ(Theme::current().look("focus"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(Theme::current().look("bar"), Theme::plain().look("bar"));
  EXPECT_FLOAT_EQ(Theme::current().cornerRadius(40, 100, 1), 10);   // a quarter of 40
  EXPECT_FLOAT_EQ(Theme::current().cornerRadius(400, 100, 2), 24);  // at most 12 at scale 1

  // Another folder, without a theme: nothing named any more.
  TempDir bare;
  std::ofstream(bare.path() / "build.json") << R"({"scenes": []})";
  engine.scenes().setDataDir(bare.path().string());
  EXPECT_FALSE(Theme::current().colour("panel"));
  EXPECT_THROW(engine.scenes().addFromText(kScreen, "screen.json"), DataError);
}

TEST_F(ThemeTest, ANameTheThemeLacksIsAnErrorOfTheScenesLine) {
  folder(kTheme);
  useFolder();
  struct Case {
    const char* scene;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "objects": [
  { "name": "P", "components": [ { "type": "Widget", "background": "teal" } ] } ] })",
       "screen.json:2: field 'background' of 'Widget': no colour 'teal' in the theme (it has "
       "focus, panel, text)"},
      {R"({ "objects": [
  { "name": "P", "components": [ { "type": "Text", "fontSize": "huge" } ] } ] })",
       "screen.json:2: field 'fontSize' of 'Text': no font size 'huge' in the theme (it has "
       "body, title)"},
  };
  for (const Case& c : cases) {
    try {
      engine.scenes().addFromText(c.scene, "screen.json");
      ADD_FAILURE() << "loaded: " << c.scene;
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(engine.findPath("P"), nullptr) << "nothing half-built stays";
}

TEST_F(ThemeTest, AThemeWrittenWronglyIsAnErrorOfItsOwnLine) {
  struct Case {
    const char* theme;
    const char* message;  // after "PATH/theme.json:"
  };
  const Case cases[] = {
      {"{\n \"colours\": {\n \"panel\": [2, 0, 0] } }",
       "2: colour 'panel' is a number in 0..1, got 2"},
      {"{\n \"colours\": { \"panel\": \"red\" } }",
       "2: colour 'panel' is [r, g, b] or [r, g, b, a], got \"red\""},
      {"{\n \"fontSizes\": { \"title\": 4 } }",
       "2: font size 'title' is whole pixels in 8..200, got 4"},
      {"{ \"colors\": {} }",
       "1: the theme has no 'colors' (it has colours, fontSizes, rounding and maxRounding)"},
      {"{ \"rounding\": 3 }", "1: 'rounding' is a number in 0..0.5, got 3"},
      {"[1, 2]", "1: the theme is { \"colours\": {...}, \"fontSizes\": {...} }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    folder(c.theme);
    try {
      useFolder();
      ADD_FAILURE() << "read";
    } catch (const DataError& e) {
      std::string what = e.what();
      std::string at = "theme.json:";
      auto where = what.find(at);
      ASSERT_NE(where, std::string::npos) << what;
      EXPECT_EQ(what.substr(where + at.size()), c.message);
    }
  }
}

}  // namespace
}  // namespace hh::test
