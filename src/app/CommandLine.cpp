/*
 * Turns the argument list into an Options value through one table that maps each flag name to its
 * setter. parseCommandLine splits off an inline value, looks the flag up, decides whether the next
 * argument belongs to it, and runs the setter, which stores the value and returns an error text or
 * nothing. The first error ends parsing. Flags apply in the order given, so a repeated flag with a
 * single value keeps the last one, while --autoplay collects them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

#include "app/WalkthroughPlan.h"

namespace hh {
namespace {

// The whole string has to be consumed, so "1.5s", " 1" and an empty string are refused whatever
// the locale. from_chars does accept "inf" and "nan", so callers must check the range themselves.
bool toDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

bool toInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

using Setter = std::function<std::optional<std::string>(Options&, const std::string&)>;

// One row of the table. The setter returns the error text, or nullopt when it accepts the value. A
// flag without a value hands it an empty string, and so does an optional value that was left out.
struct Flag {
  bool takesValue;
  Setter set;
  // The value may be left out; then only a next argument that is not a flag is taken.
  bool optionalValue = false;
};

// The test is !(out > 0) rather than out <= 0 because NaN fails every comparison and would slip
// through the second form. `out` may already hold the refused number on return, so callers go by
// the returned error.
std::optional<std::string> positiveSeconds(const std::string& v, double& out, const char* flag) {
  if (!toDouble(v, out) || !(out > 0) || out > 3600) {
    return std::string(flag) + " wants a number of seconds above 0, not '" + v + "'";
  }
  return std::nullopt;
}

// Like positiveSeconds, but 0 is allowed, which --after needs to mean the first frame.
std::optional<std::string> secondsFromZero(const std::string& v, double& out, const char* flag) {
  if (!toDouble(v, out) || !(out >= 0) || out > 3600) {
    return std::string(flag) + " wants a number of seconds from 0 to 3600, not '" + v + "'";
  }
  return std::nullopt;
}

// A "MODE[:LEVEL]" request as --walkthrough takes it, its message naming `flag`.
std::optional<std::string> levelsRequest(const char* flag, const std::string& v) {
  // The check words its message for --walkthrough. That name is 13 characters long, so cutting 13
  // and putting `flag` in front turns "--walkthrough wants ..." into "--prove wants ..." and keeps
  // the rest.
  std::optional<std::string> why = WalkthroughPlan::check(v);
  if (why && why->starts_with("--walkthrough")) why = flag + why->substr(13);
  return why;
}

// Built on the first call and shared by later ones. Setters that take `auto&` ignore the value,
// since parseCommandLine refuses an inline value for their flags before calling them.
const std::map<std::string, Flag>& flags() {
  static const std::map<std::string, Flag> table = {
      {"--help",
       {false,
        [](Options& o, auto&) {
          o.help = true;
          return std::nullopt;
        }}},
      {"--version",
       {false,
        [](Options& o, auto&) {
          o.version = true;
          return std::nullopt;
        }}},
      {"--list-types",
       {false,
        [](Options& o, auto&) {
          o.listTypes = true;
          return std::nullopt;
        }}},
      {"--verbose",
       {false,
        [](Options& o, auto&) {
          o.verbose = true;
          return std::nullopt;
        }}},
      {"--headless",
       {false,
        [](Options& o, auto&) {
          o.headless = true;
          return std::nullopt;
        }}},
      {"--demo",
       {false,
        [](Options& o, auto&) {
          o.demo = true;
          return std::nullopt;
        }}},
      {"--walkthrough",
       {true,
        [](Options& o, const std::string& v) {
          o.walkthrough = true;
          o.walkthroughPlan = v;
          return WalkthroughPlan::check(v);
        },
        true}},
      {"--prove",
       {true,
        [](Options& o, const std::string& v) {
          o.prove = true;
          // The prover runs without a window, so --prove turns headless mode on by itself.
          o.headless = true;
          o.provePlan = v;
          return levelsRequest("--prove", v);
        },
        true}},
      {"--levels",
       {true,
        [](Options& o, const std::string& v) {
          // Assigning even an empty plan makes the optional hold a value. That separates
          // "--levels" alone, which means every level, from the flag not being given.
          o.monkeyLevels = v;
          return levelsRequest("--levels", v);
        },
        true}},
      {"--fullscreen",
       {false,
        [](Options& o, auto&) {
          o.fullscreen = true;
          return std::nullopt;
        }}},
      {"--data-dir",
       {true,
        [](Options& o, const std::string& v) {
          o.dataDir = v;
          return std::nullopt;
        }}},
      {"--game-data",
       {true,
        [](Options& o, const std::string& v) {
          o.gameData = v;
          return std::nullopt;
        }}},
      {"--script",
       {true,
        [](Options& o, const std::string& v) {
          o.script = v;
          return std::nullopt;
        }}},
      {"--screenshot",
       {true,
        [](Options& o, const std::string& v) {
          o.screenshot = v;
          return std::nullopt;
        }}},
      {"--autoplay",
       {true,
        [](Options& o, const std::string& v) {
          // Appends rather than replaces, so repeated flags keep their commands in the order
          // given.
          o.autoplay.push_back(v);
          return std::nullopt;
        }}},
      {"--frame-dt",
       {true,
        [](Options& o, const std::string& v) {
          auto err = positiveSeconds(v, o.frameDt, "--frame-dt");
          // A tighter limit on top of the 3600 seconds that positiveSeconds allows: "2" passes
          // there and is refused here.
          if (!err && o.frameDt > 1.0) err = "--frame-dt wants at most 1 second, not '" + v + "'";
          return err;
        }}},
      {"--after",
       {true,
        [](Options& o, const std::string& v) {
          return secondsFromZero(v, o.screenshotAfter, "--after");
        }}},
      {"--seed",
       {true,
        [](Options& o, const std::string& v) -> std::optional<std::string> {
          long long n = 0;
          // Parsed as long long so that the 32-bit range can be tested before the cast:
          // "4294967296" is refused instead of wrapping to 0, and "-1" instead of becoming the
          // largest seed.
          if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
            return "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
          }
          o.seed = static_cast<unsigned>(n);
          return std::nullopt;
        }}},
      {"--monkey",
       {true,
        [](Options& o, const std::string& v) -> std::optional<std::string> {
          long long n = 0;
          if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
            return "--monkey wants a seed from 0 to 4294967295, not '" + v + "'";
          }
          // The optional marks the monkey as asked for, so seed 0 is a seed like the others and
          // not "no monkey".
          o.monkey = static_cast<std::uint32_t>(n);
          return std::nullopt;
        }}},
      {"--actions",
       {true,
        [](Options& o, const std::string& v) -> std::optional<std::string> {
          long long n = 0;
          // The upper limit also fits a 32-bit long, so the cast below loses nothing.
          if (!toInt(v, n) || n < 1 || n > 100'000'000) {
            return "--actions wants a count from 1 to 100000000, not '" + v + "'";
          }
          o.monkeyActions = static_cast<long>(n);
          return std::nullopt;
        }}},
      {"--size",
       {true,
        [](Options& o, const std::string& v) -> std::optional<std::string> {
          auto x = v.find('x');
          long long w = 0, h = 0;
          // The npos test has to come first, since the substr calls rely on a real position.
          // "1280x720" splits into 1280 and 720; "1280x" leaves an empty height and "1x2x3" leaves
          // "2x3", both of which toInt refuses.
          if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) ||
              w < 320 || h < 240 || w > 7680 || h > 4320) {
            return "--size wants WIDTHxHEIGHT between 320x240 and 7680x4320, not '" + v + "'";
          }
          o.width = static_cast<int>(w);
          o.height = static_cast<int>(h);
          o.sizeSet = true;
          return std::nullopt;
        }}},
  };
  return table;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only, so a value may contain more of them: "--data-dir=/a=b" gives
    // "/a=b". Arguments without the leading "--" are left whole.
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      // Kept apart from `value` because "--data-dir=" gives an empty value on purpose; testing
      // value.empty() would make it swallow the next argument.
      inlineValue = true;
    }
    // Names must match exactly, so shortened flags and bare words are both reported as unknown.
    // The message quotes the argument as typed, with its inline value.
    auto it = flags().find(name);
    if (it == flags().end()) {
      result.error = "unknown argument '" + args[i] + "'";
      return result;
    }
    // Matters only for optional values: in "--walkthrough --headless" the second word starts with
    // '-', so it stays a flag of its own and the plan is empty.
    bool nextIsValue = i + 1 < args.size() && !args[i + 1].starts_with("-");
    if (it->second.optionalValue && !inlineValue) {
      if (nextIsValue) value = args[++i];
    } else if (it->second.takesValue && !inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value";
        return result;
      }
      // A required value is taken whatever it looks like. "--seed -5" therefore reaches the
      // setter, which refuses -5 with a message about the range. Advancing `i` keeps the value
      // from being read as a flag on the next turn.
      value = args[++i];
    } else if (!it->second.takesValue && inlineValue) {
      result.error = name + " takes no value";
      return result;
    }
    if (auto err = it->second.set(result.options, value)) {
      result.error = *err;
      return result;
    }
  }
  return result;
}

// Written by hand and not derived from flags(), so a new flag, default or exit status has to be
// entered here as well.
std::string usage() {
  return R"(Usage: herdhaul [FLAGS]

Herd & Haul: lead, load and deliver animals. Without flags the game opens a window.

  --help                 show this help and exit
  --version              show the version and where the game data is, and exit
  --list-types           list every registered type (data name, C++ class and header, fields,
                         operations) by layer, as Markdown (docs/types.md), and exit
  --verbose              windowed: echo the game's debug log on standard error (it always
                         goes to herdhaul.log in the saves folder)
  --headless             run without a window, reading JSON Lines commands (see docs/driver.md)
  --script FILE          headless: read commands from FILE instead of standard input
  --frame-dt SECONDS     headless: unscaled length of one frame (default 1/60)
  --seed N               headless: seed of the simulated services (default 1)
  --monkey SEED          headless: play random actions from SEED, checking the game's
                         invariants after each; exit 70 when one breaks
  --actions N            headless: how many actions the monkey takes (default 1000)
  --levels [PLAN]        the monkey plays in levels (PLAN as for --walkthrough; every level
                         without it), --actions N in each, from a store in which the level has
                         just been opened, checking the level's invariants after each action
  --prove [PLAN]         the level prover, headless: play each level's wrong ways (PLAN as for
                         --walkthrough; every level without it), one line each; exits 0 when
                         every one came to the outcome its data names
  --demo                 play a short headless demo, printing what happens, and exit
  --walkthrough [PLAN]   the walkthrough bot: play from a fresh install through the screens,
                         with a player's inputs only, every level (PLAN: MODE or MODE:LEVEL,
                         MODE one of horse, bear, goat, camel, tiger, dog), one line per level;
                         exits 0 when each was won with a quarter of its timer left. Headless
                         (as fast as it goes) with --headless or without a display; otherwise
                         in the window at normal speed
  --data-dir DIR         where saves live (default: a fresh temporary folder in headless
                         runs, $XDG_DATA_HOME/herdhaul otherwise)
  --game-data DIR        where scenes, prefabs and settings live (default: $HERDHAUL_DATA, else
                         the data installed with the binary, else the source tree's data)
  --screenshot FILE      windowed: write a PNG of the window after --after seconds and exit
  --after SECONDS        windowed: when to take the screenshot (default 3; 0: the first frame)
  --autoplay CMD         windowed: a headless command (JSON) to run before the screenshot;
                         may be repeated
  --fullscreen           windowed: start in fullscreen
  --size WxH             windowed: window size (default: the one chosen in the settings, else
                         1280x720)

Without a display (no DISPLAY or WAYLAND_DISPLAY) the game plays the headless demo instead.

Exit status: 0 on success, 1 when the walkthrough did not win every level it played or a wrong
way of the prover did not hold, 64 for a
wrong argument, 65 for malformed or missing game data, 69 when the window cannot open (a display
that cannot be reached, a graphics driver without OpenGL 3.3) or a window was asked for
(--screenshot) but no display is there, 70 when an engine invariant broke, 73 when the
screenshot file cannot be written, 74 when the walkthrough won every level but its progress could
not be saved (a full or read-only disk).
)";
}

}  // namespace hh
