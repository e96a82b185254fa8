/*
 * Turns a request into the list of levels to play by simulating the unlocking. The text is parsed
 * into a mode and a level; a planner then copies from the store what is open, and adds levels
 * while updating that copy as if each had been won. The store itself is only read. Parsing serves
 * both the check and the build, so the two agree as long as they get the same counts.
 */
#include "app/WalkthroughPlan.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/Engine.h"
#include "core/Preferences.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"

namespace hh {

namespace {

// A mode must come after the one that opens it. With bear before dog, planning bear would pull in
// dog's levels, and dog's own turn would list them a second time.
constexpr std::array<int, 6> kUnlockOrder{kHorse, kCamel, kTiger, kSheep, kDog, kBear};

// The mode whose last level opens `mode`, or -1 for the modes open from the start.
int opener(int mode) {
  switch (mode) {
    case kCamel:
      return kHorse;
    case kTiger:
      return kCamel;
    case kSheep:
      return kTiger;
    case kBear:
      return kDog;
    default:
      return -1;
  }
}

struct Request {
  int mode = -1;  // -1: every mode
  int level = 0;  // 0: every level of the mode
};

// The request, or the reason it makes no sense in `why`.
std::optional<Request> parse(std::string_view text, const LevelCounts* counts, std::string& why) {
  Request r;
  if (text.empty()) return r;
  // `horse:3` splits into `horse` and `3`. Without a colon the name is the whole text, and the
  // level stays 0.
  std::string_view name = text.substr(0, text.find(':'));
  r.mode = WalkthroughRoute::modeIndex(name);
  if (r.mode < 0) {
    why =
        "--walkthrough wants MODE or MODE:LEVEL, MODE one of horse, bear, goat, camel, tiger, "
        "dog; not '" +
        std::string(text) + "'";
    return std::nullopt;
  }
  if (name.size() == text.size()) return r;
  std::string_view number = text.substr(name.size() + 1);
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), r.level);
  // Rejects an empty number (`horse:`), trailing characters (`3x`), zero, negatives and values too
  // large for an int.
  bool whole = ec == std::errc() && end == number.data() + number.size() && r.level >= 1;
  if (!whole) {
    why = std::string(name) + " has levels from 1 on, not '" + std::string(number) + "'";
    return std::nullopt;
  }
  if (counts) {
    int last = (*counts)[static_cast<std::size_t>(r.mode)];
    if (r.level > last) {
      why = std::string(name) + " has levels 1 to " + std::to_string(last) + ", not '" +
            std::string(number) + "'";
      return std::nullopt;
    }
  }
  return r;
}

// Plays levels on a copy of what the store says is open, adding what opens each level first.
class Planner {
 public:
  Planner(const Preferences& prefs, const LevelCounts& counts) : counts_(counts) {
    for (std::size_t m = 0; m < kModes.size(); ++m) {
      open_[m] = opener(static_cast<int>(m)) < 0 || prefs.getInt(kModes[m].unlockFlag) == 1;
      // The highest level open in the mode. A stored value below 1 counts as 1, so a mode's first
      // level never waits for another level of that mode.
      unlocked_[m] = std::max(1, prefs.getInt(kModes[m].unlockKey));
    }
  }

  void play(int mode, int level) {
    auto m = static_cast<std::size_t>(mode);
    int before = opener(mode);
    // Playing the opener's last level brings in the levels still locked before it, and its own
    // opener if needed; add() then marks this mode open.
    if (!open_[m] && before >= 0) play(before, counts_[static_cast<std::size_t>(before)]);
    // Each round raises unlocked_ by one: with 2 open and 4 wanted, levels 2, 3 and 4 are added.
    // The level must not exceed the mode's count, because add() stops raising there and the loop
    // would not end.
    while (unlocked_[m] < level)
      add(mode, unlocked_[m]);
    add(mode, level);
  }

  void playMode(int mode) {
    for (int level = 1; level <= counts_[static_cast<std::size_t>(mode)]; ++level)
      play(mode, level);
  }

  std::vector<PlannedLevel> plan;

 private:
  void add(int mode, int level) {
    auto m = static_cast<std::size_t>(mode);
    plan.push_back({mode, level});
    // Replaying an early level never lowers the mark: with 5 open, playing level 2 leaves 5. The
    // mark stops at the mode's last level.
    unlocked_[m] = std::max(unlocked_[m], std::min(level + 1, counts_[m]));
    if (level < counts_[m]) return;
    for (std::size_t other = 0; other < kModes.size(); ++other) {
      if (opener(static_cast<int>(other)) == mode) open_[other] = true;
    }
  }

  // Borrowed from the caller, so the counts must outlive the planner.
  const LevelCounts& counts_;
  std::array<bool, kModes.size()> open_{};
  std::array<int, kModes.size()> unlocked_{};
};

}  // namespace

std::optional<std::string> WalkthroughPlan::check(std::string_view request,
                                                  const LevelCounts* counts) {
  std::string why;
  // The sense is turned round: a request that parses gives an empty result, and a failed one gives
  // the reason.
  if (parse(request, counts, why)) return std::nullopt;
  return why;
}

std::vector<PlannedLevel> WalkthroughPlan::build(std::string_view request, const Preferences& prefs,
                                                 const LevelCounts& counts) {
  std::string why;
  std::optional<Request> r = parse(request, &counts, why);
  Planner planner(prefs, counts);
  if (!r) return {};
  if (r->mode < 0) {
    for (int mode : kUnlockOrder)
      planner.playMode(mode);
  } else if (r->level == 0) {
    planner.playMode(r->mode);
  } else {
    planner.play(r->mode, r->level);
  }
  return planner.plan;
}

std::optional<std::vector<PlannedLevel>> WalkthroughPlan::forGame(std::string_view request,
                                                                  Engine& engine,
                                                                  std::string& why) {
  // Read once and used for both steps, so a request that passes the check cannot fail in build(),
  // where failure would show only as an empty plan.
  const LevelCounts counts = levelCounts(engine);
  if (auto problem = check(request, &counts)) {
    why = *problem;
    return std::nullopt;
  }
  return build(request, engine.prefs(), counts);
}

}  // namespace hh
