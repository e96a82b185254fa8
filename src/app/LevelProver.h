#pragma once
// The level prover, the other half of the walkthrough: the bot proves that each level can be
// won; the prover plays each level's wrong ways and proves that none of them wins. A wrong way
// is a route like the bot's (flow/WalkthroughRoute.h), player inputs only, with a name
// (`wrongWay`), the outcome the level must come to (`expect`: "won", "not won", "failed" or
// "time up") and what the store must then hold (`store`). Each is played in a game of its own
// (LevelGame: a fresh store in which the level has just been opened, reached through the
// screens) and judged as it goes:
//
//   horse 2  skip the hitch                  not won   held
//   horse 2  re-enter the hitch bay          won       BROKEN (step 4 (drive): not done ...)
//   prover: 1 of 2 wrong ways held
//
// - "not won": the level is never completed, while the route plays nor in the `finish` real
//   seconds after its last step;
// - "failed": the level fails (a crash, not the clock) and is never completed;
// - "time up": the clock runs out and the level fails with its time-up screen;
// - "won": the level is completed, the route played to its end (a detour that must not strand
//   the player, a win followed by Home);
// and in every case the route must play to its end (a route that gets stuck proves nothing),
// unless the expected outcome stopped the game first, and the store holds `store` at the end.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/WalkthroughPlan.h"
#include "flow/WalkthroughRoute.h"

namespace hh {

struct WrongWayReport {
  PlannedLevel level;
  std::string name;  // empty: the level has none
  WalkthroughRoute::Expect expect = WalkthroughRoute::Expect::NotWon;
  bool held = false;
  std::string why;  // what happened instead, when it did not hold

  std::string line() const;
};

class LevelProver {
 public:
  explicit LevelProver(Options options) : options_(std::move(options)) {}

  // Plays the wrong ways of the planned levels ("MODE[:LEVEL]" as for the walkthrough, every
  // level when empty), a line each on `out`, and a summary. 0 when every one held, 1 when one
  // did not or a level has none (every level has ways to go wrong), 65 (the message on
  // standard error) for malformed game data.
  int run(std::string_view request, std::ostream& out);

  const std::vector<WrongWayReport>& reports() const { return reports_; }

 private:
  // Plays the `index`-th wrong way of `level` in a fresh game; sets `count` to how many the
  // level has.
  WrongWayReport play(PlannedLevel level, std::size_t index, std::size_t& count);

  Options options_;
  std::vector<WrongWayReport> reports_;
};

}  // namespace hh
