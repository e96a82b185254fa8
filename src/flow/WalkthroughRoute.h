#pragma once
// How the walkthrough bot wins one level: a list of steps it plays in order with a player's
// inputs alone (the drive pedals and steering, the stick's axes, taps and held buttons), reading
// where things are to steer in closed loop. A level's data carries one; the game itself never
// reads it. The format is written up in docs/walkthrough.md:
//
//   { "type": "WalkthroughRoute", "mode": "horse", "level": 2, "timer": "Canvas/HUD/Timer",
//     "steps": [ { "do": "drive", "to": [0, 0, 40], "within": 4, "stop": false },
//                { "do": "drive", "to": "Modes/HorseMode/Levels/Level2/Hitch" },
//                { "do": "walk", "body": "Modes/HorseMode/Horse", "to": [12, 0, 3] },
//                { "do": "hold", "control": "Canvas/HUD/Up", "seconds": 1 },
//                { "do": "tap", "control": "Canvas/HUD/Kick" },
//                { "do": "key", "key": "W", "seconds": 3 },
//                { "do": "wait", "until": "Canvas/HUD/Controls", "timeout": 40 } ] }
//
// Steps are checked when the data is read: an unknown action or key, a missing required key or
// a value out of range is a data error naming the step.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class Engine;
class Text;

struct RouteStep {
  enum class Action { Drive, Walk, Hold, Tap, Wait, Key };

  Action action = Action::Wait;
  // drive, walk: where to go, a fixed point or an object (followed as it moves).
  std::optional<Vec3> toPoint;
  ObjectRef toObject;
  // walk: what the stick moves (required); drive: the truck (default: the one whose drive
  // controls are on screen).
  ObjectRef body;
  ObjectRef control;  // hold, tap: the button
  ObjectRef until;    // wait: the object whose active state is waited for
  std::string key;    // key: the keyboard key held ("W", "Space", ...)
  bool untilActive = true;
  float within = 0;      // drive, walk: arrival radius in metres (on the ground plane)
  float speed = 10;      // drive: top speed in m/s
  bool stop = true;      // drive: brake to a standstill on arrival
  bool reverse = false;  // drive: back to the target, the truck's tail first
  float seconds = 0;     // hold, key: how long; wait: at least this long (game seconds)
  float timeout = 0;     // give up after this many real seconds

  // "drive", "walk", ... as written in data.
  static const char* actionName(Action a);
};

// A route is either the bot's way to win the level, or (with `wrongWay`, its name) a way a
// player might go wrong, with the outcome the level must come to (`expect`) and what the store
// must then hold (`store`). The level prover (app/LevelProver.h) plays the wrong ways.
class WalkthroughRoute : public Component {
 public:
  enum class Expect { Won, NotWon, Failed, TimeUp };

  std::string mode;   // "horse", "bear", "goat", "camel", "tiger" or "dog"
  int level = 0;      // 1-based
  Ref<Text> timer;    // the level's timer label, reading M:SS
  float finish = 30;  // real seconds the level has, after the last step, to show success
  std::vector<RouteStep> steps;
  std::string wrongWay;  // empty for the bot's route
  // A wrong way that goes as the bot does up to a point: the first `botSteps` steps of the
  // level's bot route, played before its own `steps`.
  int botSteps = 0;
  Expect expect = Expect::Won;
  // Keys and the values the store must hold once a wrong way is over.
  std::vector<std::pair<std::string, int>> store;

  bool isWrongWay() const { return !wrongWay.empty(); }
  // Every route of a level in the loaded scenes, in scene order (`mode` a row of kModes).
  static std::vector<WalkthroughRoute*> forLevel(const Engine& engine, int mode, int level);
  // The bot's route of the level (the first that is no wrong way), or nullptr.
  static WalkthroughRoute* botRoute(const Engine& engine, int mode, int level);
  // What a wrong way plays: the bot route's first `botSteps` steps, then its own. Empty, with
  // `why` set, when the level's bot route has fewer steps than that.
  std::vector<RouteStep> playedSteps(const Engine& engine, std::string& why) const;
  // "won", "not won", "failed", "time up", as written in data.
  static const char* expectName(Expect e);

  // The row of kModes (flow/ProgressKeys.h) a walkthrough mode name stands for, or -1.
  static int modeIndex(std::string_view name);
  // The walkthrough name of a kModes row ("horse", "bear", "goat", ...).
  static const char* modeName(int index);

  static void bind(TypeBuilder<WalkthroughRoute>& t);
};

}  // namespace hh
