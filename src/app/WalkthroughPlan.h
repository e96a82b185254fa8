#pragma once
// Which levels a walkthrough plays, in order. A request "MODE[:LEVEL]" names a mode (horse,
// bear, goat, camel, tiger, dog) and, optionally, one of its levels; "MODE" alone is all of its
// levels, and no request is every mode in unlock order (horse, camel, tiger, goat, dog, bear).
//
// A level that the store does not show open yet is reached as a player reaches it: by first
// playing what opens it. That is the mode's levels from the first one still locked, and for a
// locked mode, the whole mode that unlocks it (horse opens camel, camel tiger, tiger goat, dog
// bear). Those levels are part of the plan and are reported like the others.
//
// How many levels each mode has comes from the game's data (levelCounts, flow/ProgressKeys.h).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Engine;
class Preferences;

struct PlannedLevel {
  int mode = 0;  // row of kModes (flow/ProgressKeys.h)
  int level = 1;
  bool operator==(const PlannedLevel&) const = default;
};

// The number of levels of each mode, in the rows of kModes.
using LevelCounts = std::array<int, 6>;

class WalkthroughPlan {
 public:
  // Empty when `request` is "" or a valid "MODE[:LEVEL]"; otherwise what is wrong with it.
  // Without `counts` (the command line, before the game's data is found) any level from 1 on
  // passes; with them, only the mode's levels.
  static std::optional<std::string> check(std::string_view request,
                                          const LevelCounts* counts = nullptr);
  // The levels to play, given what the store holds now; it only reads the store. `request`
  // must have passed check() with the same counts.
  static std::vector<PlannedLevel> build(std::string_view request, const Preferences& prefs,
                                         const LevelCounts& counts);
  // The plan for the booted game in `engine`: its store, and its data's level counts. A request
  // for a level the data does not have gets no plan and the reason in `why`.
  static std::optional<std::vector<PlannedLevel>> forGame(std::string_view request, Engine& engine,
                                                          std::string& why);
};

}  // namespace hh
