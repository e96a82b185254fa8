// The small show/hide behaviours of the screens: a panel's hider (Canvas_Off) that keeps the
// controls of play hidden while any panel over them is up, and the show/hide behaviours that
// scenes place under two names.

#include "FlowFixture.h"
#include "ads/AdIconHider.h"
#include "flow/PauseCanvasHider.h"
#include "flow/ShowOnActivation.h"

namespace hh::test {
namespace {

// Two panels that hide the same controls, and a gauge the level had hidden before either came.
constexpr const char* kPanels = R"({ "objects": [
  { "name": "Controls" },
  { "name": "Gauge", "active": false },
  { "name": "Cover", "active": false,
    "components": [{ "type": "Canvas_Off", "Pause_Canvas": "Controls" }] },
  { "name": "Pause", "active": false,
    "components": [{ "type": "Canvas_Off", "hides": ["Controls", "Gauge"] }] }
] })";

class PanelHidersTest : public FlowTest {
 protected:
  PanelHidersTest() { load(kPanels); }
  GameObject& at(const char* path) { return *engine.findPath(path); }
  void show(const char* panel, bool on) { at(panel).setActive(on); }
  bool shown(const char* path) { return at(path).activeSelf(); }
};

TEST_F(PanelHidersTest, TheControlsComeBackOnlyWhenTheLastPanelOverThemGoes) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> steps;  // panel, shown; the controls after each
    std::vector<bool> controls;
  };
  const Case cases[] = {
      {"one panel", {{"Pause", true}, {"Pause", false}}, {false, true}},
      {"the first up goes first",
       {{"Cover", true}, {"Pause", true}, {"Cover", false}, {"Pause", false}},
       {false, false, false, true}},
      {"the last up goes first",
       {{"Cover", true}, {"Pause", true}, {"Pause", false}, {"Cover", false}},
       {false, false, false, true}},
      {"up twice",
       {{"Pause", true}, {"Pause", false}, {"Pause", true}, {"Pause", false}},
       {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      show(c.steps[i].first, c.steps[i].second);
      EXPECT_EQ(shown("Controls"), c.controls[i]) << "after step " << i;
    }
    EXPECT_FALSE(shown("Gauge")) << "what was hidden before a panel came stays hidden";
  }
}

TEST_F(PanelHidersTest, WhatTheLevelShowsBehindAPanelIsNotTakenBack) {
  show("Pause", true);
  at("Controls").setActive(true);  // the level shows them itself, say by its own step
  show("Pause", false);
  EXPECT_TRUE(shown("Controls"));
  engine.destroy(at("Controls"));  // gone while a panel holds it: nothing to show, no crash
  show("Pause", true);
  frames(1);
  show("Pause", false);
  EXPECT_FALSE(shown("Gauge"));
}

// The same behaviour placed under either of its names, each with its own field name.
TEST_F(PanelHidersTest, ABehaviourPlacedUnderItsSecondNameReadsThatNamesFields) {
  struct Case {
    const char* type;
    const char* field;
    bool shows;  // else hides
  };
  for (const Case& c :
       {Case{"Scene_On", "EveryThing", true}, Case{"onenablelevels", "mode_bg", true},
        Case{"hideAdicon", "_adicon", false}, Case{"disableicon", "iconad", false}}) {
    SCOPED_TRACE(c.type);
    const std::string name = std::string("Screen_") + c.type;
    const std::string target = std::string("Target_") + c.type;
    load(R"({ "objects": [ { "name": ")" + target + R"(", "active": )" +
         (c.shows ? "false" : "true") + R"( }, { "name": ")" + name +
         R"(", "active": false, "components": [{ "type": ")" + c.type + R"(", ")" + c.field +
         R"(": ")" + target + R"(" }] } ] })");
    GameObject& screen = *engine.findPath(name);
    screen.setActive(true);
    EXPECT_EQ(engine.findPath(target)->activeSelf(), c.shows);
    // Found as the one C++ class, whichever name placed it.
    if (c.shows) {
      EXPECT_NE(screen.getComponent<ShowOnActivation>(), nullptr);
    } else {
      EXPECT_NE(screen.getComponent<AdIconHider>(), nullptr);
    }
  }
  // Each name takes only its own field name.
  try {
    load(R"({ "objects": [ { "name": "Bad",
      "components": [{ "type": "disableicon", "_adicon": "Bad" }] } ] })");
    ADD_FAILURE() << "the other name's field was taken";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("test.json:2: 'disableicon' has no field '_adicon'"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace hh::test
