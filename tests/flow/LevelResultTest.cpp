// The result line of the success and failure panels: mode, level, time left and coins, written
// when the panel opens.

#include "flow/FlowFixture.h"
#include "flow/ProgressKeys.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

using LevelResultTest = FlowTest;

constexpr const char* kPanel = R"({ "objects": [
  { "name": "Timer", "components": [ { "type": "Text", "text": "2:37" } ] },
  { "name": "Coins", "components": [ { "type": "Text", "text": "4" } ] },
  { "name": "Panel", "active": false, "components": [
      { "type": "LevelResult", "result": "Panel/Result", "timer": "Timer", "coins": "Coins",
        "names": ["Horse", "Bear", "Goat and sheep", "Camel", "Tiger", "Dog"] } ],
    "children": [ { "name": "Result", "components": [ { "type": "Text" } ] } ] }
] })";

TEST_F(LevelResultTest, TheOpenedPanelNamesTheLevelTheTimeLeftAndTheCoins) {
  load(kPanel);
  setInt(kModes[kCamel].modeKey, 1);
  setInt(kModes[kCamel].levelKey, 3);
  GameObject& panel = *engine.findPath("Panel");
  const Text& line = *engine.findPath("Panel/Result")->getComponent<Text>();
  panel.setActive(true);
  EXPECT_EQ(line.text, "Camel level 3  \u00b7  2:37 left  \u00b7  4 coins");

  // Written again each time it opens, from what the HUD shows then.
  panel.setActive(false);
  engine.findPath("Timer")->getComponent<Text>()->text = "0:05";
  engine.findPath("Coins")->getComponent<Text>()->text = "1";
  panel.setActive(true);
  EXPECT_EQ(line.text, "Camel level 3  \u00b7  0:05 left  \u00b7  1 coin");
}

}  // namespace
}  // namespace hh::test
