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
//
// With `--levels [MODE[:LEVEL]]` it plays inside levels instead: each level in a game of its own
// (LevelGame: a fresh store in which the level has just been opened, reached through the
// screens), N actions of a player who stays in the level (taps on its buttons but those that
// leave it, held buttons and keys, the stick, heading for a place the level's walkthrough route
// goes to, on the pedals or the stick, pauses, waits), and besides the invariants above checks
// the level's own after every action:
//   - the player has something to control (a truck with its pedals on screen, or a stick) unless
//     the outcome is decided, the game is paused or the level's start is not handed over yet (its
//     route's first step); a zone that freezes the truck may take the controls for a few seconds;
//   - the clock stands while the "Get ready" cover shows and while the game is paused, runs
//     whenever the game runs with the outcome open, and time-up ends the level;
//   - the level completes only after its mission's steps: everything its route waits for has
//     shown by the time the success panel does, and the animal its route leads last is at its goal;
//   - nothing is written before the level is won (its unlock count, the next mode's flag, the
//     reward total); the win writes its unlock at once, pays its reward once and logs "Success"
//     once, and the unlock stays when the player goes Home.

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace hh {

class GameApp;
class HeadlessDriver;
struct Options;

// Plays `actions` actions from `seed`, reporting to `out`; 0 when every invariant held, 70 when
// one broke.
int runMonkey(GameApp& app, HeadlessDriver& driver, std::uint32_t seed, long actions,
              std::ostream& out);

// Plays `actions` actions in each level `levels` names ("MODE[:LEVEL]", every level when empty),
// a line each on `out`; 0 when every invariant held, 70 when one broke, 65 for malformed game
// data.
int runLevelMonkey(const Options& options, std::uint32_t seed, long actions,
                   std::string_view levels, std::ostream& out);

}  // namespace hh
