#pragma once
// Writes the level's result into `result` each time its panel opens (onEnable): the mode's name
// (from `names`, one per mode in the progress rows' order: horse, bear, goat and sheep, camel,
// tiger, dog), the level number, what the HUD's `timer` shows and the coins its `coins`
// counter shows, e.g. "Horse level 3  ·  2:37 left  ·  4 coins". A missing part is left out.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class LevelResult : public Behaviour {
 public:
  Ref<Text> result, timer, coins;
  std::vector<std::string> names;

  void onEnable() override;

  static void bind(TypeBuilder<LevelResult>& t);
};

}  // namespace hh
