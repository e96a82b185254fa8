#pragma once
// The game's texts in other languages: one table per language in the data folder's languages/
// (languages/CODE.json: the language's own name and, for each English text, its translation).
// English is the source and needs no table. The game keeps every label's text in English; the
// window translates at the moment it draws, so the headless driver and the tests read the
// English texts whatever the locale.
//
// A lookup never comes back empty: a text with no translation (or a language with no table)
// reads as the English text itself. A table's key may hold "{}" where the English text has a
// number ("Reward in {} s - tap to close"): a text with digits that has no entry of its own
// matches the key with each run of digits read as "{}", and the translation gets the numbers
// in the same order. A key may also hold "{text}" where the English text is made up round other
// texts ("Press a key for {text}", "{text}: {text}; {text} now has {text}"): a text with no entry
// of its own that the key's words frame reads as the key's translation with each part that the
// "{text}"s stood for translated in turn (where the part has no entry of its own, as itself); of
// several such keys the one with the most words of its own is taken. A line of parts joined by
// kPartSeparator ("Camel level 2  ·  2:22 left") with no entry of its own is translated part by
// part.
//
// One table is chosen at a time (English until choose()); main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Translations {
 public:
  struct Language {
    std::string code;  // "de", from the table's file name
    std::string name;  // the language's name in itself: "Deutsch"
  };
  using Environment = const char* (*)(const char*);
  static constexpr std::string_view kPartSeparator = "\u00b7";

  // The process-wide tables (English only until load()).
  static Translations& global();

  // Reads every languages/CODE.json of `dataDir` in place of what was loaded before; no such
  // folder: English only. A table that cannot be read is left out, an entry that is not a
  // non-empty text with the key's "{}" is skipped; each comes back as "file:line: problem".
  std::vector<std::string> load(const std::string& dataDir);

  // English first, then the loaded languages in the order of their codes.
  const std::vector<Language>& languages() const { return languages_; }
  // Chooses the language `code` names ("de_AT" falls back to "de"); an unknown code chooses
  // English. Returns the code now in use.
  const std::string& choose(std::string_view code);
  const std::string& chosen() const { return chosen_; }
  // The shipped language the system's locale asks for: the first of LANGUAGE's list (unless
  // the locale is C or POSIX), else LC_ALL, LC_MESSAGES or LANG, whichever is set first;
  // "en" when none of them names a shipped language.
  std::string systemLanguage(Environment env = nullptr) const;

  // `english` as the player reads it in the chosen language.
  std::string lookup(std::string_view english) const;
  // The first letters of `whole` typed out so far (`typed`), as the player reads them: as large
  // a share of the translated whole as `typed` is of `whole`. A `typed` that does not begin
  // `whole` is looked up by itself.
  std::string lookupTyped(std::string_view typed, std::string_view whole) const;
  // Whether the player reads `english` in language `code`: translated, exactly or through a
  // number key, or with no words to translate.
  bool translates(std::string_view code, std::string_view english) const;
  // Whether `text` holds a letter outside rich-text tags ("<size=35>45%</size>" has none).
  static bool hasWords(std::string_view text);

 private:
  // A key with "{text}" in it: its words between the "{text}"s, and its translation.
  struct Frame {
    std::vector<std::string> words;  // one more than the "{text}"s; the first and last may be ""
    const std::string* translation;
  };
  struct Table {
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<Frame> frames;  // most words first
  };
  std::string translate(const Table& table, std::string_view english) const;
  const std::string* find(const Table& table, std::string_view english,
                          std::vector<std::string>* numbers) const;
  // The frame of `table` round `english` and the parts it frames, or null.
  const Frame* frameOf(const Table& table, std::string_view english,
                       std::vector<std::string_view>& parts) const;

  std::vector<Language> languages_{{"en", "English"}};
  std::map<std::string, Table, std::less<>> tables_;
  std::string chosen_ = "en";
  const Table* table_ = nullptr;
};

}  // namespace hh
