/*
 * Builds one label text on each enable, from stored stars, and does not refresh it while shown.
 * `level` 0 selects the grand total; otherwise `levelKey` picks the mode whose stars are read.
 */
#include "flow/StarCount.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/LevelStars.h"
#include "flow/ProgressKeys.h"
#include "ui/Text.h"

namespace hh {

void StarCount::onEnable() {
  show();
}

void StarCount::show() {
  Text* text = gameObject().getComponent<Text>();
  if (!text) return;
  Preferences& prefs = engine().prefs();
  if (level == 0) {
    int most = 0;
    // Three stars per level: 31 levels in all make the total 93.
    for (int count : levelCounts(engine()))
      most += 3 * count;
    text->text =
        "Stars " + std::to_string(LevelStars::totalStars(engine())) + "/" + std::to_string(most);
    return;
  }
  for (const ModeKeys& mode : kModes) {
    if (levelKey != mode.levelKey) continue;
    int stars = LevelStars::savedStars(prefs, mode, level);
    int relaxed = LevelStars::savedStars(prefs, mode, level, true);
    // Normal stars take precedence; relaxed ones show only when there are none.
    if (stars > 0) {
      text->text = std::to_string(stars) + "/3 stars";
    } else {
      text->text = relaxed > 0 ? std::to_string(relaxed) + "/3 relaxed" : "";
    }
    return;
  }
  // Reached when `levelKey` matches no mode.
  text->text = "";
}

void StarCount::bind(TypeBuilder<StarCount>& t) {
  t.field("levelKey", &StarCount::levelKey);
  t.field("level", &StarCount::level);
}

}  // namespace hh
