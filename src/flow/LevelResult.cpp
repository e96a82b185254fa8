/*
 * Gathers up to three parts, the chosen mode with its level, the time left and the coins, and
 * joins them into one line for `result`. Nothing is kept between openings, so each one reads the
 * preferences and the HUD texts afresh.
 */
#include "flow/LevelResult.h"

#include "core/Engine.h"
#include "core/Preferences.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "ui/Text.h"

namespace hh {

void LevelResult::onEnable() {
  std::vector<std::string> parts;
  Preferences& prefs = engine().prefs();
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    if (prefs.getInt(kModes[m].modeKey) != 1) continue;
    // A mode past the end of `names` gives "Level 3" instead of "Horse level 3".
    std::string name = m < names.size() ? names[m] : std::string("Level");
    int level = prefs.getInt(kModes[m].levelKey);
    parts.push_back(name + (m < names.size() ? " level " : " ") + std::to_string(level));
    // One mode is named at most, the first in row order whose key is 1.
    break;
  }
  // A clock reads M:SS; a relaxed game without one ("No clock") has no time left to name.
  if (const Text* t = timer.get();
      t && !t->text.empty() && t->text.find(':') != std::string::npos) {
    parts.push_back(t->text + " left");
  }
  if (const Text* c = coins.get(); c && !c->text.empty()) {
    parts.push_back(c->text + (c->text == "1" ? " coin" : " coins"));
  }
  std::string line;
  for (const std::string& p : parts)
    line += (line.empty() ? "" : "  \u00b7  ") + p;
  // With no parts this writes an empty line, clearing what an earlier opening left.
  with(*this, &LevelResult::result, [&](Text& t) { t.text = line; });
}

void LevelResult::bind(TypeBuilder<LevelResult>& t) {
  t.field("result", &LevelResult::result);
  t.field("timer", &LevelResult::timer);
  t.field("coins", &LevelResult::coins);
  t.field("names", &LevelResult::names);
}

}  // namespace hh
