// The two typing routines through the frame loop: the mission bar (TypingText) and the
// self-starting message panel (SelfTypingMessage).

#include <gmock/gmock.h>

#include "audio/AudioSource.h"
#include "missions/MissionFixture.h"
#include "rewards/SelfTypingMessage.h"
#include "rewards/TypingText.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

const char* const kScene = R"({ "objects": [
  { "name": "Bar", "components": [{ "type": "Text", "text": "old", "enabled": false },
      { "type": "TypingText", "DlgBar_Text": "Bar", "TimePause": 0.09 }] },
  { "name": "Panel", "active": false, "components": [
      { "type": "Text" }, { "type": "AudioSource", "clip": "typewriter" },
      { "type": "Type_Text_aj_simple", "My_Massage": "Hi!", "TimePause": 1.9,
        "typeWriter": "Panel", "Show_Text": "Panel", "Button": "Panel/Ok" }],
    "children": [{ "name": "Ok" }] }
] })";

class TypedTextTest : public MissionTest {
 protected:
  void SetUp() override {
    load(kScene);
    steps(1);
  }
  TypingText& bar() { return get<TypingText>("Bar"); }
  std::string barText() { return get<Text>("Bar").text; }
  std::string panelText() { return get<Text>("Panel").text; }
};

// n letters: the first at once, the last after n - 1 pauses; the routine ends two pauses later
// (the pause after the last letter, and the one of the step that finds the message's end).
// A pause of 0.09 s lasts five 0.02 s frames.
TEST_F(TypedTextTest, MissionBarTypesOneLetterPerPause) {
  bar().ShowDlgBar("Go on");
  EXPECT_EQ(barText(), "G");
  EXPECT_TRUE(get<Text>("Bar").enabled());
  EXPECT_TRUE(bar().typing());
  std::vector<std::string> shown;
  runFor(0.05);  // samples half-way between letters
  EXPECT_EQ(barText(), "G");
  for (int i = 0; i < 6; ++i) {
    runFor(0.1);
    shown.push_back(barText());
  }
  EXPECT_THAT(shown, testing::ElementsAre("Go", "Go ", "Go o", "Go on", "Go on", "Go on"));
  EXPECT_FALSE(bar().typing());  // the routine's pause at the end of the message has passed
  EXPECT_EQ(bar().Complete_Text, "Go on");
}

TEST_F(TypedTextTest, MissionBarWithTheDefaultPauseTypesALetterAFrame) {
  bar().TimePause = 0.0001f;
  bar().ShowDlgBar("Farm");
  steps(1);
  EXPECT_EQ(barText(), "Fa");
  steps(2);
  EXPECT_EQ(barText(), "Farm");
}

TEST_F(TypedTextTest, EmptyMessageLeavesTheBarEmpty) {
  bar().ShowDlgBar("");
  EXPECT_EQ(barText(), "");
  runFor(1);
  EXPECT_EQ(barText(), "");
  EXPECT_FALSE(bar().typing());
}

// A new message while one is typing replaces it: no letters of the two mixed together.
TEST_F(TypedTextTest, ANewMessageReplacesTheOneBeingTyped) {
  bar().ShowDlgBar("Take horse towards farm");
  runFor(0.25);
  bar().ShowDlgBar("Park");
  runFor(1);
  EXPECT_EQ(barText(), "Park");
  EXPECT_FALSE(bar().typing());
}

// strtscene starts the cut scene the bar was given, and only when `cuton` is set; with none
// given it says so.
TEST_F(TypedTextTest, StartSceneStartsTheGivenCutSceneOnlyWithCutOn) {
  int started = 0;
  bar().cutScene = [&started] { ++started; };
  bar().cuton = false;
  bar().strtscene();
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(debugLines().empty());
  bar().cuton = true;
  bar().strtscene();
  EXPECT_EQ(started, 1);
  bar().cutScene = nullptr;
  bar().strtscene();
  EXPECT_EQ(debugLines(), std::vector<std::string>{"TypingText.strtscene: no cut scene to start"});
}

// Activation hides the button and types the message with the typewriter sound, at TimePause / 10
// seconds a letter; one pause plus 1 s after the last letter the button shows and the sound
// stops. The time scale it sets to 0 is back to 1 at once.
TEST_F(TypedTextTest, MessagePanelTypesOnActivationThenShowsItsButton) {
  at("Panel").setActive(true);
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(panelText(), "H");
  EXPECT_FALSE(active("Panel/Ok"));
  EXPECT_TRUE(get<AudioSource>("Panel").isPlaying());
  runFor(0.5);  // pauses of 0.19 s: ten frames
  EXPECT_EQ(panelText(), "Hi!");
  runFor(1.0);  // the last letter at 0.4 s, the call at 0.6 s, due at 1.6 s
  EXPECT_FALSE(active("Panel/Ok"));
  runFor(0.2);
  EXPECT_TRUE(active("Panel/Ok"));
  EXPECT_FALSE(get<AudioSource>("Panel").isPlaying());

  at("Panel").setActive(false);  // types again on the next activation
  at("Panel").setActive(true);
  EXPECT_EQ(panelText(), "H");
  EXPECT_FALSE(active("Panel/Ok"));
}

TEST_F(TypedTextTest, EmptyPanelMessageShowsTheButtonAfterOneSecond) {
  get<SelfTypingMessage>("Panel").My_Massage = "";
  at("Panel").setActive(true);
  EXPECT_EQ(panelText(), "");
  runFor(0.9);
  EXPECT_FALSE(active("Panel/Ok"));
  runFor(0.2);
  EXPECT_TRUE(active("Panel/Ok"));
}

}  // namespace
}  // namespace hh::test
