/*
 * Turns English texts into the chosen language from the tables that load() reads. translate()
 * tries in order the text's own entry (with digits read as holes if needed), a key that frames
 * other texts, and a line split at the separator, and else returns the text unchanged; framed
 * parts and line parts go through translate() again. load() builds each table's frames and then
 * calls choose(), which sets table_, a pointer into tables_ that is null for English. translates()
 * asks similar questions of a given language without building the result.
 */
#include "scene/Translations.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "scene/JsonText.h"

namespace hh {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// `text` with each run of digits replaced by "{}"; the runs go to `numbers`.
std::string numberKey(std::string_view text, std::vector<std::string>& numbers) {
  // "Level 12 of 30" gives the key "Level {} of {}" and the numbers "12" and "30"; a run stays
  // text, so the "05" of "2:05" keeps its zero.
  std::string key;
  for (std::size_t i = 0; i < text.size();) {
    if (!isDigit(text[i])) {
      key += text[i++];
      continue;
    }
    std::size_t start = i;
    while (i < text.size() && isDigit(text[i]))
      ++i;
    numbers.emplace_back(text.substr(start, i - start));
    key += "{}";
  }
  return key;
}

// load() wants the same count in key and translation, so that fill() places each number once.
std::size_t holes(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t at = s.find("{}"); at != std::string_view::npos; at = s.find("{}", at + 2))
    ++n;
  return n;
}

constexpr std::string_view kTextHole = "{text}";

std::size_t textHoles(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t at = s.find(kTextHole); at != std::string_view::npos;
       at = s.find(kTextHole, at + kTextHole.size()))
    ++n;
  return n;
}

// "Press {text} now" -> {"Press ", " now"}.
std::vector<std::string> framing(std::string_view key) {
  // There is one more entry than there are holes, so a key that starts or ends with "{text}" has
  // "" at that end; frameOf() relies on front() and back() existing.
  std::vector<std::string> words;
  std::size_t from = 0;
  for (std::size_t at = key.find(kTextHole); at != std::string_view::npos;
       at = key.find(kTextHole, from)) {
    words.emplace_back(key.substr(from, at - from));
    from = at + kTextHole.size();
  }
  words.emplace_back(key.substr(from));
  return words;
}

// The search goes on in `pattern` and not in `out`, so inserted numbers are not searched for
// holes; a hole with no number left becomes empty.
std::string fill(const std::string& pattern, const std::vector<std::string>& numbers) {
  std::string out;
  std::size_t next = 0, from = 0;
  for (std::size_t at = pattern.find("{}"); at != std::string::npos;
       at = pattern.find("{}", from)) {
    out.append(pattern, from, at - from);
    out += next < numbers.size() ? numbers[next++] : std::string();
    from = at + 2;
  }
  out.append(pattern, from);
  return out;
}

// UTF-8: the number of characters, and the bytes of the first `count` of them.
std::size_t characters(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
std::string_view firstCharacters(std::string_view s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // True at the first byte of character number `count`, counted from 0, so the cut falls between
    // characters; when there are no more than `count`, all of `s` is returned.
    if ((s[i] & 0xC0) != 0x80 && seen++ == count) return s.substr(0, i);
  }
  return s;
}

// A line of parts ("Camel level 2  ·  2:22 left"): each part's words and the spaces around them.
struct Part {
  std::string_view before, words, after;
};
// "Camel level 2  ·  2:22 left" gives {"", "Camel level 2", "  "} and {"  ", "2:22 left", ""}. The
// views point into `text`, which must outlive them.
std::vector<Part> parts(std::string_view text) {
  std::vector<Part> out;
  for (std::string_view rest = text;;) {
    std::size_t end = rest.find(Translations::kPartSeparator);
    std::string_view part = rest.substr(0, end);
    std::size_t first = std::min(part.find_first_not_of(' '), part.size());
    std::size_t last = part.find_last_not_of(' ') + 1;  // 0 for spaces alone
    // For a part of spaces alone `first` is its length and `last` is 0; without this the length
    // below would wrap round.
    if (last < first) last = first;
    out.push_back({part.substr(0, first), part.substr(first, last - first), part.substr(last)});
    if (end == std::string_view::npos) return out;
    rest.remove_prefix(end + Translations::kPartSeparator.size());
  }
}

// "de_DE.UTF-8@euro" -> "de_DE"; "" for C and POSIX.
std::string localeName(std::string_view locale) {
  std::string name(locale.substr(0, locale.find_first_of(".@")));
  return name == "C" || name == "POSIX" ? std::string() : name;
}

}  // namespace

Translations& Translations::global() {
  static Translations translations;
  return translations;
}

std::vector<std::string> Translations::load(const std::string& dataDir) {
  namespace fs = std::filesystem;
  languages_ = {{"en", "English"}};
  // table_ may point into the cleared map from here until choose() below sets it again.
  tables_.clear();
  std::vector<std::string> problems;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dataDir + "/languages", ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting fixes the order of languages() and of the problems.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string code = file.stem().string();
    try {
      JsonDocument doc = readJsonFile(file.string());
      const nlohmann::json& root = doc.root;
      if (!root.is_object() || !root.contains("name") || !root["name"].is_string() ||
          root["name"].get<std::string>().empty() || !root.contains("texts") ||
          !root["texts"].is_object())
        doc.fail(root, "a language table is { \"name\": \"...\", \"texts\": { ... } }");
      if (code == "en") doc.fail(root, "English is the source texts' language and has no table");
      Table table;
      for (const auto& [english, translation] : root["texts"].items()) {
        std::string why;
        if (!translation.is_string() || translation.get<std::string>().empty())
          why = "is not a non-empty text";
        else if (holes(english) != holes(translation.get<std::string>()))
          why = "has another number of {} than its English text";
        else if (textHoles(english) != textHoles(translation.get<std::string>()))
          why = "has another number of {text} than its English text";
        else if (english.find("{text}{text}") != std::string::npos)
          why = "has two {text} with nothing between them";
        if (!why.empty()) {
          problems.push_back(doc.file + ":" + std::to_string(doc.lineOf(root["texts"])) +
                             ": the translation of '" + english + "' " + why + "; left out");
          continue;
        }
        table.texts.emplace(english, translation.get<std::string>());
      }
      // Only once `texts` is complete: frames hold pointers to its values, which stay put in a
      // std::map, also when the table is moved into tables_.
      for (const auto& [english, translation] : table.texts) {
        if (textHoles(english) > 0) table.frames.push_back({framing(english), &translation});
      }
      auto words = [](const Frame& f) {
        std::size_t n = 0;
        for (const std::string& w : f.words)
          n += w.size();
        return n;
      };
      // Longest fixed wording first, so frameOf() can take the first match: "Press a key for
      // {text}" has 16 bytes of its own, "{text}: {text}" has 2. Equal ones keep the map's key
      // order.
      std::stable_sort(table.frames.begin(), table.frames.end(),
                       [&](const Frame& a, const Frame& b) { return words(a) > words(b); });
      languages_.push_back({code, root["name"].get<std::string>()});
      tables_.emplace(code, std::move(table));
    } catch (const DataError& e) {
      problems.push_back(std::string(e.what()) + "; the language is left out");
    }
  }
  // Points table_ into the new tables; the language in use stays if it is still there, else
  // English is chosen.
  choose(chosen_);
  return problems;
}

const std::string& Translations::choose(std::string_view code) {
  // A copy, because `code` may view chosen_ itself, as when load() calls this.
  std::string name = localeName(code);
  auto it = tables_.find(name);
  if (it == tables_.end()) it = tables_.find(name.substr(0, name.find('_')));
  table_ = it == tables_.end() ? nullptr : &it->second;
  chosen_ = table_ ? it->first : "en";
  return chosen_;
}

std::string Translations::systemLanguage(Environment env) const {
  if (!env) env = [](const char* name) -> const char* { return std::getenv(name); };
  // Gives the shipped code for one locale name, or "": "en_GB.UTF-8" is "en" although English has
  // no table, and "de_AT" is itself if shipped, else "de" if that is.
  auto shipped = [&](std::string_view asked) -> std::string {
    std::string name = localeName(asked);
    if (name.empty()) return {};
    std::string language = name.substr(0, name.find('_'));
    if (language == "en") return "en";
    if (tables_.count(name)) return name;
    return tables_.count(language) ? language : std::string();
  };
  std::string locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env(var);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (localeName(locale).empty()) return "en";
  // LANGUAGE is a list of preferences ("fr:de"), read only when a locale is set.
  if (const char* list = env("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      std::string_view one = rest.substr(0, rest.find(':'));
      if (std::string found = shipped(one); !found.empty()) return found;
      // The 1 skips the colon; min() covers the last entry, which has none: "fr:de" loses 3
      // characters, then 2.
      rest.remove_prefix(std::min(rest.size(), one.size() + 1));
    }
  }
  std::string found = shipped(locale);
  return found.empty() ? "en" : found;
}

const std::string* Translations::find(const Table& table, std::string_view english,
                                      std::vector<std::string>* numbers) const {
  if (auto it = table.texts.find(english); it != table.texts.end()) return &it->second;
  if (std::none_of(english.begin(), english.end(), isDigit)) return nullptr;
  std::vector<std::string> found;
  auto it = table.texts.find(numberKey(english, found));
  if (it == table.texts.end()) return nullptr;
  // Filled only on a match by number key; translate() takes an empty list to mean an exact entry,
  // returned as it is.
  if (numbers) *numbers = std::move(found);
  return &it->second;
}

const Translations::Frame* Translations::frameOf(const Table& table, std::string_view english,
                                                 std::vector<std::string_view>& parts) const {
  for (const Frame& frame : table.frames) {
    const std::string& first = frame.words.front();
    const std::string& last = frame.words.back();
    // Room for both outer words and one byte per part; this also keeps the first and last word
    // from matching the same bytes.
    if (english.size() < first.size() + last.size() + frame.words.size() - 1 ||
        !english.starts_with(first) || !english.ends_with(last))
      continue;
    // Each framed part holds a character at least; the words between are found leftmost.
    std::size_t end = english.size() - last.size();
    std::size_t at = first.size();
    parts.clear();
    bool framed = true;
    for (std::size_t i = 1; framed && i + 1 < frame.words.size(); ++i) {
      // For "Jump: Space" and the words "", ": ", "" the search from 1 finds ": " at 4, giving
      // "Jump", and what is left up to `end` is "Space".
      std::size_t found = english.find(frame.words[i], at + 1);
      framed = found != std::string_view::npos && found + frame.words[i].size() < end;
      if (framed) {
        parts.push_back(english.substr(at, found - at));
        at = found + frame.words[i].size();
      }
    }
    if (!framed || at >= end) continue;
    parts.push_back(english.substr(at, end - at));
    return &frame;
  }
  return nullptr;
}

std::string Translations::lookup(std::string_view english) const {
  if (!table_) return std::string(english);
  return translate(*table_, english);
}

std::string Translations::translate(const Table& table, std::string_view english) const {
  std::vector<std::string> numbers;
  if (const std::string* translation = find(table, english, &numbers))
    return numbers.empty() ? *translation : fill(*translation, numbers);
  std::vector<std::string_view> framed;
  if (const Frame* frame = frameOf(table, english, framed)) {
    // Each part may have an entry, a frame or a separator of its own; the pattern's holes take the
    // results from left to right, so the parts keep their English order.
    std::vector<std::string> translated;
    for (std::string_view part : framed)
      translated.push_back(translate(table, part));
    std::string out;
    const std::string& pattern = *frame->translation;
    std::size_t next = 0, from = 0;
    for (std::size_t at = pattern.find(kTextHole); at != std::string::npos;
         at = pattern.find(kTextHole, from)) {
      out.append(pattern, from, at - from);
      out += next < translated.size() ? translated[next++] : std::string();
      from = at + kTextHole.size();
    }
    out.append(pattern, from);
    return out;
  }
  std::vector<Part> line = parts(english);
  // No separator: without this return the single part would be translated again as the same text,
  // without end.
  if (line.size() < 2) return std::string(english);
  std::string out;
  for (const Part& part : line) {
    if (!out.empty()) out += kPartSeparator;
    out += part.before;
    out += part.words.empty() ? std::string() : translate(table, part.words);
    out += part.after;
  }
  return out;
}

std::string Translations::lookupTyped(std::string_view typed, std::string_view whole) const {
  if (!table_ || whole.empty() || whole.substr(0, typed.size()) != typed) return lookup(typed);
  std::string translated = lookup(whole);
  // Multiplied before dividing, since the share alone would round to 0: with 2 of 5 letters typed
  // and 9 in the translation, 9 * 2 / 5 = 3 are shown.
  std::size_t share = characters(translated) * characters(typed) / characters(whole);
  return std::string(firstCharacters(translated, share));
}

bool Translations::translates(std::string_view code, std::string_view english) const {
  if (!hasWords(english)) return true;
  // `code` must be a table's own code: there is no step from "de_AT" to "de" here.
  auto it = tables_.find(code);
  if (it == tables_.end()) return false;
  if (find(it->second, english, nullptr)) return true;
  std::vector<std::string_view> framed;
  // A frame is enough; the parts inside it are not checked.
  if (frameOf(it->second, english, framed)) return true;
  std::vector<Part> line = parts(english);
  return line.size() > 1 && std::all_of(line.begin(), line.end(), [&](const Part& part) {
           return part.words.empty() || translates(code, part.words);
         });
}

bool Translations::hasWords(std::string_view text) {
  bool inTag = false;
  for (char c : text) {
    // A "<" that is never closed hides everything after it.
    if (c == '<') inTag = true;
    if (!inTag && std::isalpha(static_cast<unsigned char>(c))) return true;
    if (c == '>') inTag = false;
  }
  return false;
}

}  // namespace hh
