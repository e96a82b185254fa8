#pragma once
// Which levels a walkthrough plays, in order. A request "MODE[:LEVEL]" names a mode (horse,
// bear, goat, camel, tiger, dog) and, optionally, one of its levels; "MODE" alone is all of its
// levels, and no request is every mode in unlock order (horse, camel, tiger, goat, dog, bear).
//
// A level that the store does not show open yet is reached as a player reaches it: by first
// playing what opens it. That is the mode's levels from the first one still locked, and for a
// locked mode, the whole mode that unlocks it (horse opens camel, camel tiger, tiger goat, dog
// bear). Those levels are part of the plan and are reported like the others.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Preferences;

struct PlannedLevel {
  int mode = 0;  // row of kModes (flow/ProgressKeys.h)
  int level = 1;
  bool operator==(const PlannedLevel&) const = default;
};

class WalkthroughPlan {
 public:
  // Empty when `request` is "" or a valid "MODE[:LEVEL]"; otherwise what is wrong with it.
  static std::optional<std::string> check(std::string_view request);
  // The levels to play, given what the store holds now; it only reads the store. `request`
  // must have passed check().
  static std::vector<PlannedLevel> build(std::string_view request, const Preferences& prefs);
};

}  // namespace hh
