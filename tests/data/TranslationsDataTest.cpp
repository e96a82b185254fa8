// The shipped language tables (data/languages/): every text the player can read has its
// translation in each of them. The texts come from three places: the scene data (labels,
// messages, tap arguments), everything the screens show while the walkthrough bot plays every
// level through them, and the few texts the game writes only off the bot's path.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Walkthrough.h"
#include "app/WalkthroughPlan.h"
#include "core/ControlBindings.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "flow/ProgressKeys.h"
#include "scene/JsonText.h"
#include "scene/Translations.h"
#include "ui/Text.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

// Texts the game writes in code where the bot does not pass: the reward panel's messages, the
// level lock's default hint, the controls screen's lines and key names, a result line with a
// single coin and what the window draws for the ad stand-ins.
const char* const kWrittenOffTheRoute[] = {
    "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED ",
    "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED \n ",
    "INTERNET CONNECTION FAILED \n PLEASE CHECK YOUR INTERNET CONNECTION",
    "Reward Video Not AVAILABLE  \n PLEASE TRY AGAIN ",
    "Health is refilled start your mission",
    "Finish level 3 to open level 4.",
    "Mini-map: Off",
    "Steering: Stick",
    "Choose a key or pad button to change it",
    "Defaults restored",
    "Nothing pressed; nothing changed",
    "Press a key for Forward",
    "Press a pad button for Rescue",
    "Left Shift cannot be bound; nothing changed",
    "Forward: Up",
    "Forward: W; Back now has S",
    "Run: Space; Forward now has nothing there",
    "Defaults restored (not saved: the preferences could not be saved (disk I/O error))",
    "Left Ctrl",
    "D-pad up",
    "Rescue (K)",
    "Down or Brake reverses; go slowly",
    "Dog level 2  \u00b7  1:05 left  \u00b7  1 coin",
    "Test ad",
    "Test ad (non-personalised)",
    "Interstitial - tap to close",
    "Rewarded video - tap to close",
    "App-open ad - tap to close",
    "Ad - tap to close",
    "Reward earned - tap to close",
    "Reward in 12 s - closing now gives no reward",
    "Your privacy",
    "May we and our partners use your data to show you personalised ads?",
    "Agree",
    "Decline",
    "Banner",
    "Medium rectangle",
};

// The strings the data files give to labels, messages and taps.
void collect(const nlohmann::json& v, const std::string& key, std::set<std::string>& out) {
  static const std::set<std::string> kTextKeys = {"text", "My_Massage", "levelText", "title",
                                                  "arg"};
  if (v.is_object()) {
    for (const auto& [k, child] : v.items())
      collect(child, k, out);
  } else if (v.is_array()) {
    for (const auto& child : v)
      collect(child, key, out);
  } else if (v.is_string() && kTextKeys.count(key)) {
    std::string s = v.get<std::string>();
    if (Translations::hasWords(s) && s[0] != '$') out.insert(s);
  }
}

class ShippedLanguages : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Translations::global().load(HH_GAME_DATA_DIR), std::vector<std::string>{});
    for (const auto& language : Translations::global().languages()) {
      if (language.code != "en") codes.push_back(language.code);
    }
  }

  // Each text that some shipped language does not translate, with the language.
  std::string untranslated(const std::set<std::string>& texts) const {
    std::string missing;
    for (const std::string& text : texts) {
      for (const std::string& code : codes) {
        if (!Translations::global().translates(code, text))
          missing += code + ": \"" + text + "\"\n";
      }
    }
    return missing;
  }

  std::vector<std::string> codes;
};

TEST_F(ShippedLanguages, AtLeastTwoBesidesEnglish) {
  EXPECT_GE(codes.size(), 2u);
  for (const auto& language : Translations::global().languages())
    EXPECT_FALSE(language.name.empty()) << language.code;
}

TEST_F(ShippedLanguages, TranslateEveryTextOfTheData) {
  std::set<std::string> texts;
  for (const auto& entry : fs::recursive_directory_iterator(HH_GAME_DATA_DIR)) {
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "languages")
      continue;
    collect(readJsonFile(entry.path().string()).root, "", texts);
  }
  EXPECT_GT(texts.size(), 50u);
  texts.insert(std::begin(kWrittenOffTheRoute), std::end(kWrittenOffTheRoute));
  EXPECT_EQ(untranslated(texts), "");
}

// Fault mended: the controls screen showed "Down" in English in every other language.
TEST_F(ShippedLanguages, TranslateEveryKeyAndPadButtonTheControlsScreenCanShow) {
  std::set<std::string> texts;
  for (ControlBindings::Kind kind : {ControlBindings::Kind::Key, ControlBindings::Kind::Pad}) {
    for (const std::string& name : ControlBindings::names(kind)) {
      std::string text = ControlBindings::shown(kind, name);
      // A letter key reads the same in every language.
      if (text.size() > 1 && Translations::hasWords(text)) texts.insert(text);
    }
  }
  EXPECT_GT(texts.size(), 15u);
  EXPECT_EQ(untranslated(texts), "");
}

TEST_F(ShippedLanguages, TranslateEverythingTheScreensShowWhileEveryLevelIsPlayed) {
  std::string pattern = (fs::temp_directory_path() / "hh-texts-XXXXXX").string();
  std::string saves = mkdtemp(pattern.data());
  std::set<std::string> shown;
  {
    Options options;
    options.gameData = HH_GAME_DATA_DIR;
    GameApp app(options, saves);
    app.boot();
    std::ostringstream out;
    Walkthrough bot(
        app, WalkthroughPlan::build("", app.engine().prefs(), levelCounts(app.engine())), out);
    for (long frame = 0; bot.tick(); ++frame) {
      app.engine().runFrame(1.0 / 60.0);
      if (frame % 10) continue;
      app.engine().forEachObject([&](GameObject& o) {
        const Text* t = o.getComponent<Text>();
        if (!t || !t->enabled() || !o.activeInHierarchy()) return;
        const std::string& text = t->whole.empty() ? t->text : t->whole;
        if (Translations::hasWords(text)) shown.insert(text);
      });
    }
    ASSERT_EQ(bot.exitStatus(), 0) << out.str();
  }
  fs::remove_all(saves);
  EXPECT_GT(shown.size(), 30u);
  EXPECT_EQ(untranslated(shown), "");
}

}  // namespace
}  // namespace hh
