#pragma once
// A fresh game brought to one level the way a player gets there: a store of its own in which
// the level has just been opened (its mode's unlock flag, the unlock count at the level), boot,
// and the screens played by the walkthrough bot up to the level's start. The level prover and
// the level monkey play a level from here, each a game of its own, so that nothing one of them
// did carries over into the next.

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/TempDir.h"
#include "app/Walkthrough.h"
#include "app/WalkthroughPlan.h"

namespace hh {

// The levels "MODE[:LEVEL]" names (every level when empty), each once, in unlock order,
// whatever a store holds, the modes having the levels the lists of `options`' game data hold. A
// request for a level the data does not have gets none, and the reason in `why`. Throws
// DataError on game data that cannot be found or read.
std::optional<std::vector<PlannedLevel>> levelsAsked(std::string_view request,
                                                     const Options& options, std::string& why);

class LevelGame {
 public:
  // Throws DataError when the game data is malformed, std::runtime_error when no folder for
  // the saves can be made.
  LevelGame(const Options& options, PlannedLevel level);

  // Plays the screens up to the level's start on the fixed clock; nothing when it got there,
  // else why not.
  std::optional<std::string> reach();
  // One frame of `frameDt`; false, with fatalError() set, when the game data turned out
  // malformed.
  bool frame();
  // Closes a full-screen ad or answers the consent form as a player would; true when it did.
  bool dismissAds() { return screens_.dismissAds(); }

  GameApp& app() { return *app_; }
  Engine& engine() { return app_->engine(); }
  const PlannedLevel& level() const { return level_; }
  const std::optional<std::string>& fatalError() const { return fatal_; }

 private:
  static std::unique_ptr<GameApp> open(const Options& options, const std::string& saves,
                                       PlannedLevel level);

  PlannedLevel level_;
  double frameDt_;
  TempDir saves_;
  std::unique_ptr<GameApp> app_;
  std::ostringstream screensReport_;  // the bot's line for the screens, kept quiet
  Walkthrough screens_;
  std::optional<std::string> fatal_;
};

}  // namespace hh
