/*
 * Holds the key and pad button names assigned to each control, starting from a default table, and
 * converts them to and from preferences and screen text. Keys and pad buttons run through the same
 * code, chosen by Kind, but their names are kept apart. A load fills the slots in control order
 * and remembers the names taken so far; an edit goes through assign, which swaps rather than
 * duplicates. Both keep a name in at most one slot of its kind, which lets controlOf stop at the
 * first match.
 */
#include "core/ControlBindings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "core/Log.h"
#include "core/Preferences.h"

namespace hh {
namespace {

// Listed in the order of enum Control, which index() and byName rely on. The names are also part
// of the stored keys, so renaming one makes its saved slots read as absent.
constexpr std::array<std::string_view, kControlCount> kNames = {
    "Forward", "Back", "Left", "Right", "Run", "Action", "SecondAction", "Pause", "Rescue"};

struct Defaults {
  std::array<const char*, ControlBindings::kSlots> keys, pads;
};
// One row per control in enum order; an empty string is a slot that starts unbound.
constexpr std::array<Defaults, kControlCount> kDefaults = {{
    {{"W", "Up"}, {"dpup", ""}},
    {{"S", "Down"}, {"dpdown", ""}},
    {{"A", "Left"}, {"dpleft", ""}},
    {{"D", "Right"}, {"dpright", ""}},
    {{"LeftShift", "RightShift"}, {"rightshoulder", ""}},
    {{"Space", ""}, {"a", ""}},
    {{"LeftControl", "RightControl"}, {"b", "x"}},
    {{"Escape", ""}, {"start", "back"}},
    {{"R", ""}, {"y", ""}},
}};

// The transparent comparator lets validName look up a string_view without building a string.
const std::set<std::string, std::less<>>& keyNames() {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> n = {
        "Up",        "Down",       "Left",   "Right",  "Space", "LeftControl", "RightControl",
        "LeftShift", "RightShift", "Escape", "Return", "Tab",   "Backspace"};
    for (char c = 'A'; c <= 'Z'; ++c)
      n.insert(std::string(1, c));
    // Digits are held as Alpha0 to Alpha9; shown strips the prefix again.
    for (char c = '0'; c <= '9'; ++c)
      n.insert(std::string("Alpha") + c);
    return n;
  }();
  return names;
}

const std::set<std::string, std::less<>>& padNames() {
  static const std::set<std::string, std::less<>> names = {"a",
                                                           "b",
                                                           "x",
                                                           "y",
                                                           "back",
                                                           "start",
                                                           "leftstick",
                                                           "rightstick",
                                                           "leftshoulder",
                                                           "rightshoulder",
                                                           "dpup",
                                                           "dpdown",
                                                           "dpleft",
                                                           "dpright"};
  return names;
}

std::size_t index(Control c) {
  return static_cast<std::size_t>(c);
}

const char* defaultOf(ControlBindings::Kind kind, std::size_t control, std::size_t slot) {
  const Defaults& d = kDefaults[control];
  return kind == ControlBindings::Kind::Key ? d.keys[slot] : d.pads[slot];
}

}  // namespace

ControlBindings::ControlBindings() {
  for (std::size_t c = 0; c < kControlCount; ++c) {
    for (std::size_t s = 0; s < kSlots; ++s) {
      rows_[c].keys[s] = defaultOf(Kind::Key, c, s);
      rows_[c].pads[s] = defaultOf(Kind::Pad, c, s);
    }
  }
}

std::string_view ControlBindings::name(Control c) {
  return kNames[index(c)];
}

// The position in kNames is the enum value: "Left" sits at index 2 and gives Control::Left. The
// match is case-sensitive.
std::optional<Control> ControlBindings::byName(std::string_view n) {
  auto it = std::find(kNames.begin(), kNames.end(), n);
  if (it == kNames.end()) return std::nullopt;
  return static_cast<Control>(it - kNames.begin());
}

std::string_view ControlBindings::title(Control c) {
  static constexpr std::array<std::string_view, kControlCount> kTitles = {
      "Forward", "Back", "Left", "Right", "Run", "Action 1", "Action 2", "Pause", "Rescue"};
  return kTitles[index(c)];
}

// Looks for a fixed caption first, then applies a general rule: key Alpha7 becomes 7, other keys
// stay as they are, and a pad name gets a capital, so a becomes A.
std::string ControlBindings::shown(Kind kind, std::string_view n) {
  static const std::map<std::string, std::string, std::less<>> kKeys = {
      {"LeftControl", "Left Ctrl"},
      {"RightControl", "Right Ctrl"},
      {"LeftShift", "Left Shift"},
      {"RightShift", "Right Shift"},
      {"Escape", "Esc"},
      {"Return", "Enter"}};
  static const std::map<std::string, std::string, std::less<>> kPad = {
      {"dpup", "D-pad up"},
      {"dpdown", "D-pad down"},
      {"dpleft", "D-pad left"},
      {"dpright", "D-pad right"},
      {"leftshoulder", "L shoulder"},
      {"rightshoulder", "R shoulder"},
      {"leftstick", "L stick"},
      {"rightstick", "R stick"},
      {"start", "Start"},
      {"back", "Back"}};
  // Returning here also guarantees that out[0] below exists.
  if (n.empty()) return "-";
  const auto& table = kind == Kind::Key ? kKeys : kPad;
  if (auto it = table.find(n); it != table.end()) return it->second;
  if (kind == Kind::Key && n.starts_with("Alpha")) return std::string(n.substr(5));
  std::string out(n);
  if (kind == Kind::Pad)
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// The slot number is added only from the second slot on: slot 0 of Run is KeyRun, slot 1 is
// KeyRun2.
std::string ControlBindings::storeKey(Kind kind, Control c, std::size_t slot) {
  return std::string(kind == Kind::Key ? "Key" : "Pad") + std::string(name(c)) +
         (slot ? std::to_string(slot + 1) : "");
}

bool ControlBindings::validName(Kind kind, std::string_view n) {
  return (kind == Kind::Key ? keyNames() : padNames()).contains(n);
}

std::vector<std::string> ControlBindings::names(Kind kind) {
  const auto& all = kind == Kind::Key ? keyNames() : padNames();
  return {all.begin(), all.end()};
}

ControlBindings::Slots& ControlBindings::slots(Kind kind, Control c) {
  return kind == Kind::Key ? rows_[index(c)].keys : rows_[index(c)].pads;
}
const ControlBindings::Slots& ControlBindings::slots(Kind kind, Control c) const {
  return kind == Kind::Key ? rows_[index(c)].keys : rows_[index(c)].pads;
}

// at() throws std::out_of_range for a slot of 2 or more.
const std::string& ControlBindings::slot(Kind kind, Control c, std::size_t s) const {
  return slots(kind, c).at(s);
}

bool ControlBindings::bound(Kind kind, Control c, std::string_view n) const {
  const Slots& held = slots(kind, c);
  // Unused slots hold an empty string, so without the first test an empty name would match them.
  return !n.empty() && std::find(held.begin(), held.end(), n) != held.end();
}

std::optional<Control> ControlBindings::controlOf(Kind kind, std::string_view n) const {
  for (std::size_t c = 0; c < kControlCount; ++c) {
    if (bound(kind, static_cast<Control>(c), n)) return static_cast<Control>(c);
  }
  return std::nullopt;
}

std::optional<ControlBindings::Swap> ControlBindings::assign(Kind kind, Control c, std::size_t s,
                                                             const std::string& n) {
  // An empty name is in neither name table, so assign cannot clear a slot.
  if (!validName(kind, n) || s >= kSlots) return std::nullopt;
  std::string before = slots(kind, c)[s];
  std::optional<Swap> swapped;
  // With the defaults, putting W in Back's first slot hands that slot's S to Forward's first slot
  // and returns Forward, 0. Assigning a name to the slot that already holds it finds no other
  // holder and returns nullopt, as a refused name does.
  for (std::size_t other = 0; other < kControlCount; ++other) {
    Slots& held = slots(kind, static_cast<Control>(other));
    for (std::size_t os = 0; os < kSlots; ++os) {
      if (held[os] == n && !(other == index(c) && os == s)) {
        held[os] = before;
        swapped = Swap{static_cast<Control>(other), os};
      }
    }
  }
  slots(kind, c)[s] = n;
  return swapped;
}

ControlBindings ControlBindings::read(const Preferences& prefs) {
  ControlBindings b;
  for (Kind kind : {Kind::Key, Kind::Pad}) {
    // Started afresh for each kind, since duplicates count only within one kind.
    std::set<std::string, std::less<>> taken;
    for (std::size_t c = 0; c < kControlCount; ++c) {
      for (std::size_t s = 0; s < kSlots; ++s) {
        auto control = static_cast<Control>(c);
        std::string key = storeKey(kind, control, s);
        std::string fallback = defaultOf(kind, c, s);
        // An absent key takes the default, while a stored empty string stays an empty slot; that
        // is why hasKey is asked first.
        std::string value = prefs.hasKey(key) ? prefs.getString(key) : fallback;
        std::string problem;
        if (!value.empty() && !validName(kind, value)) {
          problem = kind == Kind::Key ? "is no key" : "is no pad button";
        } else if (!value.empty() && taken.contains(value)) {
          problem = "is bound already";
        }
        if (!problem.empty()) {
          // Earlier slots win. If KeyForward and KeyBack both hold S, Forward keeps it; Back's
          // default is S as well, which is taken by then, so Back's first slot ends up empty.
          std::string reading = fallback.empty() || taken.contains(fallback) ? "" : fallback;
          Log::error("controls: the stored \"" + key + "\" ('" + value + "') " + problem +
                     "; it reads as " + (reading.empty() ? "nothing" : reading));
          value = reading;
        }
        if (!value.empty()) taken.insert(value);
        b.slots(kind, control)[s] = value;
      }
    }
  }
  return b;
}

std::optional<std::string> ControlBindings::write(Preferences& prefs) const {
  std::map<std::string, PrefValue> values;
  for (Kind kind : {Kind::Key, Kind::Pad}) {
    for (std::size_t c = 0; c < kControlCount; ++c) {
      for (std::size_t s = 0; s < kSlots; ++s) {
        auto control = static_cast<Control>(c);
        // Empty slots are written too; leaving them out would bring their defaults back at the
        // next read.
        values[storeKey(kind, control, s)] = slots(kind, control)[s];
      }
    }
  }
  return prefs.setAll(values);
}

}  // namespace hh
