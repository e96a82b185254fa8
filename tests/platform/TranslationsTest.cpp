// Language tables: lookups with their English fallback and numbers, a typed-out message's share
// of its translation, the language a locale asks for, and tables that are broken in some way
// (the language or the entry is left out with a message naming the file; nothing reads empty).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/SmallDisk.h"
#include "scene/Translations.h"

namespace hh {
namespace {

// Each test writes language tables as JSON into its own temporary folder, loads them, chooses a
// language and compares what lookups return with the expected text. The order matters: table()
// before load(), and load() before choose(), since only loaded languages can be chosen. Loading
// never fails as a whole in these tests; it returns its complaints as messages, and what it
// refused falls back to English. The later tests go from single lookups to framed texts, partly
// typed messages, the choice by locale, and broken or absent tables.
class TranslationsTest : public testing::Test {
 protected:
  // Makes the languages folder on demand, so a test that never calls this has none. Writing the
  // same code twice replaces the earlier table.
  void table(const std::string& code, const std::string& body) {
    std::filesystem::create_directories(dir.path() / "languages");
    std::ofstream(dir.path() / "languages" / (code + ".json")) << body;
  }
  // Returns one message for each problem found; an empty list means that every table and entry was
  // accepted.
  std::vector<std::string> load() { return texts.load(dir.path().string()); }

  test::TempDir dir;
  Translations texts;
};

// A {} stands for a number, so one entry serves every value. "Take 1st horse to truck" is spelt
// out with its digit and must match as it stands, without helping "Take 2nd horse to truck".
constexpr const char* kGerman = R"(// a comment, as in every data file
{ "name": "Deutsch", "texts": {
    "Play": "Spielen",
    "Take 1st horse to truck": "Bring das erste Pferd zum Lastwagen",
    "Reward in {} s": "Belohnung in {} s",
    "{} x {}": "{} × {}",
    "Camel level {}": "Kamel, Level {}",
    "{}:{} left": "noch {}:{}",
    "Take horse to farm": "Bring das Pferd zum Hof" } })";

TEST_F(TranslationsTest, LookupsFallBackToEnglishAndCarryTheirNumbers) {
  table("de", kGerman);
  ASSERT_EQ(load(), std::vector<std::string>{});
  EXPECT_EQ(texts.lookup("Play"), "Play") << "English until a language is chosen";
  EXPECT_EQ(texts.choose("de"), "de");
  struct Case {
    const char* english;
    const char* shown;
  };
  // "Reward in 12 s" is looked up as "Reward in {} s" and gets its 12 back; "Reward in s" has no
  // number and so no entry. A text with middle dots is translated part by part, with separators
  // and spacing kept: "2:22 left" becomes "noch 2:22" while an unknown "Exit" stays English beside
  // it.
  const Case cases[] = {
      {"Play", "Spielen"},
      {"Not in the table", "Not in the table"},
      {"", ""},
      {"Reward in 12 s", "Belohnung in 12 s"},
      {"1600 x 900", "1600 × 900"},
      {"Take 1st horse to truck", "Bring das erste Pferd zum Lastwagen"},  // its own entry
      {"Take 2nd horse to truck", "Take 2nd horse to truck"},
      {"Reward in s", "Reward in s"},
      {"Camel level 2  \u00b7  2:22 left", "Kamel, Level 2  \u00b7  noch 2:22"},  // part by part
      {"Camel level 2  \u00b7  Exit \u00b7 ", "Kamel, Level 2  \u00b7  Exit \u00b7 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts.lookup(c.english), c.shown) << c.english;
  // translates() is stricter than lookup(): one part without an entry makes the whole text count
  // as untranslated, even though lookup() would still show the other parts in German.
  EXPECT_TRUE(texts.translates("de", "Reward in 3 s"));
  EXPECT_TRUE(texts.translates("de", "Camel level 4  \u00b7  0:05 left"));
  EXPECT_FALSE(texts.translates("de", "Camel level 4  \u00b7  Exit"));
  EXPECT_FALSE(texts.translates("de", "Exit"));
  EXPECT_FALSE(texts.translates("fr", "Play"));
  EXPECT_TRUE(texts.translates("fr", "<size=35>45%</size>")) << "no words to translate";
  // Choosing an unknown language doesn't keep the previous one: it goes back to English, as the
  // next lookup shows.
  EXPECT_EQ(texts.choose("klingon"), "en");
  EXPECT_EQ(texts.lookup("Play"), "Play");
}

// A text the game makes up round other texts reads as its frame's translation, each framed part
// translated in turn where it can be; the frame with the most words of its own is taken.
TEST_F(TranslationsTest, AFramedTextReadsInItsFramesTranslationWithItsPartsTranslated) {
  table("de", R"json({ "name": "Deutsch", "texts": {
      "Forward": "Vorwärts", "Back": "Zurück", "Left Shift": "Umschalt links",
      "Press a key for {text}": "Drücke eine Taste für {text}",
      "{text}: {text}": "{text}: {text}",
      "{text}: {text}; {text} now has {text}": "{text}: {text}; {text} hat jetzt {text}",
      "{text} (not saved: {text})": "{text} (nicht gespeichert: {text})",
      "{text} and {text}": "{text} und", "{text}{text}!": "{text}{text}!" } })json");
  std::vector<std::string> problems = load();
  // The last two entries are refused. The first has two {text} in English but one in German, so a
  // part would be lost; in the second nothing marks where one part ends and the next begins. The
  // others stay in use.
  ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("'{text} and {text}' has another number of {text}"),
            std::string::npos);
  EXPECT_NE(problems[1].find("'{text}{text}!' has two {text} with nothing between"),
            std::string::npos);
  texts.choose("de");
  struct Case {
    const char* english;
    const char* shown;
  };
  // "Forward: S; Back now has W" also fits the shorter "{text}: {text}", but the frame with "now
  // has" brings more words of its own and wins. The longest case nests one frame in another, and
  // both come out in German. "Press Forward" fits no frame, so the known word inside it isn't
  // translated alone.
  const Case cases[] = {
      {"Press a key for Forward", "Drücke eine Taste für Vorwärts"},
      {"Press a key for Jump", "Drücke eine Taste für Jump"},  // a part with no entry
      {"Press a key for ", "Press a key for "},                // nothing framed
      {"Forward: Left Shift", "Vorwärts: Umschalt links"},
      {"Forward: S; Back now has W", "Vorwärts: S; Zurück hat jetzt W"},
      {"Forward: S; Back now has W (not saved: disk full)",
       "Vorwärts: S; Zurück hat jetzt W (nicht gespeichert: disk full)"},
      {"Press Forward", "Press Forward"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts.lookup(c.english), c.shown) << c.english;
  EXPECT_TRUE(texts.translates("de", "Press a key for Back"));
  EXPECT_FALSE(texts.translates("de", "Press Back"));
}

// The share is counted in letters and rounded down: "Take hors" is 9 of 18, half of 23 is 11.5, so
// 11 letters show: "Bring das P". A shown text that isn't a beginning of the whole message is
// looked up by itself, and a message without a translation shows just what has been typed.
TEST_F(TranslationsTest, ATypedMessageShowsTheSameShareOfItsTranslation) {
  table("de", kGerman);
  load();
  texts.choose("de_DE.UTF-8");
  const std::string whole = "Take horse to farm";  // 18 letters; "Bring das Pferd zum Hof": 23
  EXPECT_EQ(texts.lookupTyped("", whole), "");
  EXPECT_EQ(texts.lookupTyped("Take hors", whole), "Bring das P");
  EXPECT_EQ(texts.lookupTyped(whole, whole), "Bring das Pferd zum Hof");
  EXPECT_EQ(texts.lookupTyped("Play", whole), "Spielen") << "no longer the typed message";
  EXPECT_EQ(texts.lookupTyped("Not ta", "Not translated"), "Not ta");
  table("fr", R"({ "name": "Français", "texts": { "Take horse to farm": "Emmène à la ferme" } })");
  // The new table counts only after another load, and the language is then chosen again. Half of
  // its 17 letters gives 8, which take 10 bytes because è and à need two each in UTF-8; cutting at
  // 8 bytes would lose the à.
  load();
  texts.choose("fr");
  EXPECT_EQ(texts.lookupTyped("Take hors", whole), "Emmène à") << "whole letters, not bytes";
}

TEST_F(TranslationsTest, TheSystemLocaleChoosesAShippedLanguage) {
  table("de", kGerman);
  table("pt_BR", R"({ "name": "Português", "texts": { "Play": "Jogar" } })");
  load();
  // Static so that the lambda below can use it without capturing it. The pointers that lambda
  // returns lead into this map, so they hold only until the next case replaces it.
  static std::map<std::string, std::string> env;
  Translations::Environment read = [](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  struct Case {
    std::map<std::string, std::string> env;
    const char* language;
  };
  // LC_ALL outranks LC_MESSAGES, which outranks LANG. LANGUAGE is a list tried in order, so
  // "fr:pt_BR:de" skips the unshipped fr and stops at pt_BR, and "en:de" stops at English. A
  // region may be dropped, as de_AT finds de, but isn't swapped for another: pt_PT doesn't get
  // pt_BR.
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_AT@euro"}}, "de"},
      {{{"LANG", "fr_FR.UTF-8"}}, "en"},  // not shipped
      {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, "en"},
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de"},
      {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:pt_BR:de"}}, "pt_BR"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en:de"}}, "en"},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},  // as gettext: no locale, no LANGUAGE
      {{{"LANG", ""}, {"LC_MESSAGES", ""}}, "en"},
  };
  for (const Case& c : cases) {
    env = c.env;
    EXPECT_EQ(texts.systemLanguage(read), c.language)
        << testing::PrintToString(std::vector(c.env.begin(), c.env.end()));
  }
}

TEST_F(TranslationsTest, ABrokenTableOrEntryIsLeftOutWithAMessage) {
  table("de", R"({ "name": "Deutsch", "texts": {
      "Play": "Spielen", "Exit": "", "Back": 3, "Reward in {} s": "Belohnung" } })");
  table("fr", R"({ "name": "Français", "texts": { "Play": "Jouer" )");  // cut short
  table("es", R"({ "texts": { "Play": "Jugar" } })");
  table("en", R"({ "name": "English", "texts": { "Play": "Play!" } })");
  std::vector<std::string> problems = load();
  // Three messages come from the German entries and one from each of the other files. A bad entry
  // costs only itself, while a table cut short, one without a name, or one for English is refused
  // whole.
  ASSERT_EQ(problems.size(), 6u) << testing::PrintToString(problems);
  // Both pieces must occur in the same message, whatever its place in the list, so a complaint
  // about another file can't satisfy the check.
  auto said = [&](const std::string& file, const std::string& what) {
    for (const std::string& p : problems) {
      if (p.find(file) != std::string::npos && p.find(what) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(said("de.json", "'Exit' is not a non-empty text; left out"));
  EXPECT_TRUE(said("de.json", "'Back' is not a non-empty text"));
  EXPECT_TRUE(said("de.json", "'Reward in {} s' has another number of {}"));
  EXPECT_TRUE(said("fr.json", "the language is left out"));
  EXPECT_TRUE(said("es.json", "{ \"name\": \"...\", \"texts\": { ... } }"));
  EXPECT_TRUE(said("en.json", "English is the source"));
  // English is there without a table and comes first, so German is the second and last language.
  ASSERT_EQ(texts.languages().size(), 2u);
  EXPECT_EQ(texts.languages()[1].name, "Deutsch");
  texts.choose("de");
  EXPECT_EQ(texts.lookup("Play"), "Spielen");
  EXPECT_EQ(texts.lookup("Exit"), "Exit");
  EXPECT_EQ(texts.lookup("Reward in 5 s"), "Reward in 5 s");
  EXPECT_EQ(texts.choose("fr"), "en");
}

// A missing folder isn't a problem to report: the list of messages stays empty and English can
// still be used.
TEST_F(TranslationsTest, NoFolderMeansEnglishAlone) {
  EXPECT_EQ(load(), std::vector<std::string>{});
  ASSERT_EQ(texts.languages().size(), 1u);
  EXPECT_EQ(texts.languages()[0].code, "en");
  EXPECT_EQ(texts.choose("de"), "en");
}

}  // namespace
}  // namespace hh
