#pragma once
// The seeded monkey: `herdhaul --headless --monkey SEED --actions N` plays N random actions the
// way a restless player would (taps on active interactable buttons, driving and walking input,
// keys, touches, ad closes and rewards, trips to the background, scene changes, waits) and checks
// the game's invariants after every one:
//   - no line went to the error log (but the SDK's refusal to show a full-screen ad over another,
//     which the ad manager's rules ask for);
//   - exactly one ad manager exists;
//   - every progress key lies within its range (mode keys 0/1 with at most one 1, level and
//     unlock counts 0..the mode's levels, flags 0/1, colour choices 0..5, coins not negative);
//   - no unlock count is ever lower than it was.
// The same seed plays the same game. The first broken invariant ends the run with a report that
// names the action, the seed and the last actions taken.

#include <cstdint>
#include <iosfwd>

namespace hh {

class GameApp;
class HeadlessDriver;

// Plays `actions` actions from `seed`, reporting to `out`; 0 when every invariant held, 70 when
// one broke.
int runMonkey(GameApp& app, HeadlessDriver& driver, std::uint32_t seed, long actions,
              std::ostream& out);

}  // namespace hh
