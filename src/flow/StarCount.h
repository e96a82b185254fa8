#pragma once
// Shows saved stars (LevelStars) on its object's Text each time it is shown: one level's
// (`levelKey` and `level`, e.g. "HLevel" and 3: "2/3 stars"; "2/3 relaxed" for a level won only
// in a relaxed game; empty for a level never won) or, with `level` 0, the total over every level
// of every mode ("Stars 14/93", relaxed stars not counted).

#include <string>

#include "core/Behaviour.h"

namespace hh {

class StarCount : public Behaviour {
 public:
  std::string levelKey;
  int level = 0;

  void onEnable() override;
  // Writes the stars of `level` (or the total, for level 0) into the object's label.
  void show();

  static void bind(TypeBuilder<StarCount>& t);
};

}  // namespace hh
