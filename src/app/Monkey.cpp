/*
 * Plays the game with random input and stops at the first broken rule. runMonkey boots the whole
 * app and alternates one Player action with one Invariants check, wherever the scenes lead.
 * runLevelMonkey gives each asked level a LevelGame of its own, reads a Mission from its
 * walkthrough route, and lets a LevelPlayer act while LevelInvariants judges after each frame and,
 * with the general Invariants, after each action. Both print the seed and the last actions with a
 * failure, so a run can be repeated. They return 0 when the rules held and 70 when one broke; the
 * level run adds 64 for a bad request and 65 for malformed data.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/LevelGame.h"
#include "app/LevelReport.h"
#include "app/PlayerInputs.h"
#include "app/RouteRunner.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/CountdownLoadingPanel.h"
#include "flow/LevelOutcome.h"
#include "flow/ProgressKeys.h"
#include "flow/WalkthroughRoute.h"
#include "kits/Joystick.h"
#include "kits/TruckController.h"
#include "scene/JsonText.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Text.h"

namespace hh {
namespace {

// [SECTION] Invariants

struct KeyRange {
  std::string key;
  // Both bounds are inclusive.
  int min;
  int max;
};

std::vector<KeyRange> keyRanges(Engine& engine) {
  std::vector<KeyRange> ranges;
  for (const ModeKeys& m : kModes) {
    const int levels = levelCount(engine, m);
    ranges.push_back({m.modeKey, 0, 1});
    ranges.push_back({m.levelKey, 0, levels});
    ranges.push_back({m.unlockKey, 0, levels});
    // A mode without such a flag has an empty string here, and its first character is then the
    // terminator.
    if (*m.unlockFlag) ranges.push_back({m.unlockFlag, 0, 1});
  }
  for (const char* flag : {"PP", "FirstTime", "GDPRConsentAd", "LoadReward"})
    ranges.push_back({flag, 0, 1});
  for (const char* colour : {"horse1cl", "horse1cl2"})
    ranges.push_back({colour, 0, 5});
  // With the largest int as the upper bound, a negative value is what breaks this range.
  for (const char* coins : {"Total_Coins", "TotalCoins", "total_coin", "Price"})
    ranges.push_back({coins, 0, INT32_MAX});
  return ranges;
}

// One object must serve a whole game: it remembers the highest unlock counts seen, and a new one
// would start again from 0 and miss a fall.
class Invariants {
 public:
  explicit Invariants(GameApp& app) : app_(app), ranges_(keyRanges(app.engine())) {}

  // What is broken now, or nullopt.
  std::optional<std::string> check() {
    if (auto error = errorLine()) return error;
    if (auto error = adManagers()) return error;
    return progressKeys();
  }

 private:
  std::optional<std::string> errorLine() const {
    for (const LogLine& line : Log::drain()) {
      // The match is on the end of the line, so whatever the log puts in front of the message does
      // not matter.
      if (line.error && !line.text.ends_with(kAdOverAd)) {
        return "an error line was logged: " + line.text;
      }
    }
    return std::nullopt;
  }

  // The one error line play may write: the ad manager asks for an interstitial or an app-open ad
  // whenever its rules say so, even while another full-screen ad is up, and the SDK refuses it.
  static constexpr std::string_view kAdOverAd = "Another full-screen ad is already on screen.";

  std::optional<std::string> adManagers() const {
    int managers = 0;
    app_.engine().forEachObject([&](GameObject& o) {
      // Objects are not tested for being active, so a manager on an inactive object that the walk
      // visits counts too. No manager is as wrong as two.
      managers += static_cast<int>(o.getComponents<AdmobAdsManager>().size());
    });
    if (managers == 1) return std::nullopt;
    return std::to_string(managers) + " ad managers exist, not one";
  }

  std::optional<std::string> progressKeys() {
    Preferences& prefs = app_.engine().prefs();
    int chosen = 0;
    for (const ModeKeys& m : kModes)
      chosen += prefs.getInt(m.modeKey) == 1;
    // No mode chosen is fine, as before the first choice; two at once is not.
    if (chosen > 1) return std::to_string(chosen) + " mode keys read 1";
    for (const KeyRange& r : ranges_) {
      const int value = prefs.getInt(r.key);
      if (value < r.min || value > r.max) {
        return "\"" + r.key + "\" reads " + std::to_string(value) + ", outside " +
               std::to_string(r.min) + ".." + std::to_string(r.max);
      }
    }
    for (const ModeKeys& m : kModes) {
      const int value = prefs.getInt(m.unlockKey);
      // The first lookup inserts 0, and the range check above has already ruled out negative
      // values, so a first reading never counts as a fall. After a 3, a 2 is reported, even though
      // 2 is within the range.
      int& highest = highestUnlock_[m.unlockKey];
      if (value < highest) {
        return "\"" + std::string(m.unlockKey) + "\" fell from " + std::to_string(highest) +
               " to " + std::to_string(value);
      }
      highest = value;
    }
    return std::nullopt;
  }

  GameApp& app_;
  std::vector<KeyRange> ranges_;
  std::map<std::string, int> highestUnlock_;
};

// [SECTION] Actions

constexpr std::array kKeys{"A",         "D",           "W",         "S",
                           "Space",     "LeftControl", "Escape",    "UpArrow",
                           "DownArrow", "LeftArrow",   "RightArrow"};
constexpr std::array kAxes{"Horizontal", "Vertical", "run"};

// A player without limits: besides pressing buttons and keys it loads scenes and sends the app to
// the background. The draws come from one generator, so adding, removing or reordering a pick()
// changes what an existing seed plays.
class Player {
 public:
  Player(GameApp& app, HeadlessDriver& driver, std::uint32_t seed)
      : app_(app), driver_(driver), random_(seed) {}

  // Takes one random action and lets the game run a little; returns what it did.
  std::string act() {
    // A full-screen ad covers the game: the player can only act on the ad or wait.
    const bool adOnScreen = app_.adNetwork().screen().fullScreen.has_value();
    // With an ad up the roll is 76 to 99, which skips tap, steer, key and touch. Of those 24
    // values 6 act on the ad, 3 go to the background, 3 load a scene and 12 wait.
    const int roll = adOnScreen ? 76 + pick(24) : pick(100);
    std::string what;
    if (roll < 45) {
      what = tap();
    } else if (roll < 60) {
      what = steer();
    } else if (roll < 70) {
      what = key();
    } else if (roll < 76) {
      what = touch();
    } else if (roll < 82) {
      what = ad();
    } else if (roll < 85) {
      what = background();
    } else if (roll < 88) {
      what = loadScene();
    } else {
      what = "wait";
    }
    // A wait lasts 1 to 300 frames and another action 1 to 30. The frames background() runs by
    // itself come on top and are not in the returned text.
    const int frames = 1 + pick(roll >= 88 ? 300 : 30);
    driver_.runFrames(frames);
    return what + ", " + std::to_string(frames) + " frames";
  }

 private:
  // Gives 0 to count - 1, so count must be at least 1; tap() checks for an empty list before it
  // draws. The standard leaves the distribution's algorithm open, so a seed may play differently
  // with another standard library.
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  std::string tap() {
    std::vector<Button*> buttons;
    app_.engine().forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (Button* b : o.getComponents<Button>()) {
        if (b->interactable) buttons.push_back(b);
      }
    });
    if (buttons.empty()) return "tap: no button";
    Button* b = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
    // Taken before the handlers run, so the text does not need the button to be there afterwards.
    const std::string path = b->gameObject().path();
    b->press();
    b->release();
    b->click();
    return "tap " + path;
  }

  std::string steer() {
    const char* axis = kAxes[static_cast<std::size_t>(pick(static_cast<int>(kAxes.size())))];
    // One of -1, -0.5, 0, 0.5 and 1. The axis is not centred afterwards; a later steer() has to
    // draw the same axis again to change it from here.
    const float value = static_cast<float>(pick(5) - 2) / 2.0f;
    app_.engine().input().setAxis(axis, value);
    return std::string("axis ") + axis + " " + std::to_string(value);
  }

  std::string key() {
    const char* k = kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))];
    // Drawn before the release test, so a release uses up this draw too. Overall a quarter of the
    // calls release, a quarter hold and half press.
    const bool hold = pick(3) == 0;
    Input& input = app_.engine().input();
    if (pick(4) == 0) {
      // The key need not be down: releasing one that was never pressed is part of the random play.
      input.releaseKey(k);
      return std::string("release ") + k;
    }
    input.pressKey(k, hold);
    return std::string(hold ? "hold " : "press ") + k;
  }

  std::string touch() {
    // Zero to two touches; the mouse button goes with them, so a draw of 0 lifts both.
    const int count = pick(3);
    app_.engine().input().setTouchCount(count);
    app_.engine().input().setMouseButton(count > 0);
    return "touch " + std::to_string(count);
  }

  std::string ad() {
    // act() can come here with no ad up, since a full roll of 0 to 99 also reaches 76 to 81.
    if (!app_.adNetwork().screen().fullScreen) return "ad: none on screen";
    const AdUserAction action = pick(2) == 0 ? AdUserAction::Close : AdUserAction::Reward;
    // A refusal is not a failure: its text joins the action's description, and the checks after
    // the action decide whether something broke.
    const std::string refused = app_.adNetwork().act(action);
    return std::string("ad ") + (action == AdUserAction::Close ? "close" : "reward") +
           (refused.empty() ? "" : " (" + refused + ")");
  }

  std::string background() {
    app_.engine().setForeground(false);
    // The game gets 1 to 60 frames while in the background, and is in the foreground again before
    // act() runs its own.
    driver_.runFrames(1 + pick(60));
    app_.engine().setForeground(true);
    return "to the background and back";
  }

  std::string loadScene() {
    SceneManager& scenes = app_.engine().scenes();
    const int index = pick(static_cast<int>(scenes.buildList().size()));
    scenes.loadNow(index);
    // Read after the load, so the report names the scene the game ended up in.
    return "load " + scenes.activeSceneName();
  }

  GameApp& app_;
  HeadlessDriver& driver_;
  std::mt19937 random_;
};

}  // namespace

int runMonkey(GameApp& app, HeadlessDriver& driver, std::uint32_t seed, long actions,
              std::ostream& out) {
  constexpr std::size_t kRemembered = 20;
  // Booting comes before the invariants are built, because their constructor reads the level
  // counts from the engine.
  app.boot();
  Invariants invariants(app);
  Player player(app, driver, seed);
  std::deque<std::string> recent;
  for (long n = 1; n <= actions; ++n) {
    recent.push_back(player.act());
    if (recent.size() > kRemembered) recent.pop_front();
    std::optional<std::string> broken = invariants.check();
    // Looked at when the invariants found nothing, so their more specific message wins if both
    // have something to say.
    if (!broken && app.engine().scenes().fatalError()) broken = *app.engine().scenes().fatalError();
    if (!broken) continue;
    out << "monkey: seed " << seed << ", action " << n << " (" << recent.back() << "): " << *broken
        << "\nlast actions:\n";
    for (const std::string& a : recent)
      out << "  " << a << '\n';
    return 70;
  }
  out << "monkey: seed " << seed << ", " << actions << " actions, every invariant held\n";
  return 0;
}

}  // namespace hh

namespace hh {
namespace {

// [SECTION] The level monkey: what the level asks for

// What the level's walkthrough route says about it: when the level is the player's (its first
// step), what the mission shows on the way (every object it waits for later), the animal it
// leads last and that animal's goal, and the places it goes to.
struct Mission {
  // For the steps Wait A, Drive to P, Wait B, Walk X to Q (both waits for an active object) this
  // gives started A, milestone B, places P and Q, walker X, animal X and goal Q. If the first step
  // is not such a wait, started stays empty, and the checks for controls and for a standing clock
  // never begin.
  explicit Mission(const WalkthroughRoute& route) : timer(route.timer) {
    for (std::size_t i = 0; i < route.steps.size(); ++i) {
      const RouteStep& s = route.steps[i];
      if (s.action == RouteStep::Action::Wait && s.until.id() && s.untilActive) {
        if (i == 0) {
          started = s.until;
        } else {
          milestones.push_back({s.until, false});
        }
      }
      if (s.action == RouteStep::Action::Walk || s.action == RouteStep::Action::Drive) {
        places.push_back(s);
        if (s.action == RouteStep::Action::Walk) {
          // An animal led in two steps is listed twice, and so is drawn twice as often by
          // headFor().
          walkers.push_back(s.body);
          animal = s.body;
          goal = s;
        } else {
          // A drive after the walk means the route does not end by leading the animal, so where
          // the animal stands at the win is not judged.
          animal = {};
        }
      }
    }
  }

  Ref<Text> timer;
  ObjectRef started;
  struct Milestone {
    ObjectRef object;
    // Once true it stays true, as an object may be hidden again when its step is done.
    bool seen;
  };
  std::vector<Milestone> milestones;
  std::vector<RouteStep> places;
  std::vector<ObjectRef> walkers;
  ObjectRef animal;  // set when the route ends by leading an animal to `goal`
  RouteStep goal;
};

// Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
float groundDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// "0.5", "8", "91.9": a number as a person writes it.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string out = buf;
  if (out.ends_with(".0")) out.resize(out.size() - 2);
  return out;
}

// [SECTION] The level monkey: the level's invariants

class LevelInvariants {
 public:
  // Takes the store's values as they are now, so it must be built once the level has been reached
  // and before the first action. The mission is copied, because frame() marks the milestones in it
  // as seen.
  LevelInvariants(LevelGame& game, const Mission& mission) : game_(game), mission_(mission) {
    Preferences& prefs = game.engine().prefs();
    const ModeKeys& m = kModes[static_cast<std::size_t>(game.level().mode)];
    for (const char* key : {m.unlockKey, m.nextModeFlag, "BeerUnlockMission", "Price"}) {
      if (*key) before_.emplace_back(key, prefs.getInt(key));
    }
    game.engine().forEachObject([&](GameObject& o) {
      // The first object found with the panel is the cover, active or not. Without one the level
      // counts as never covered.
      if (!cover_.get() && o.getComponent<CountdownLoadingPanel>()) cover_ = &o;
    });
  }

  // Called after every frame; the first broken invariant, or nullopt.
  std::optional<std::string> frame() {
    Engine& engine = game_.engine();
    const double now = engine.time().time;
    const bool paused = engine.time().timeScale == 0;
    LevelOutcome* outcome = LevelOutcome::instance.get();
    // A level whose outcome object does not exist yet counts as being played.
    const LevelOutcome::State state = outcome ? outcome->state() : LevelOutcome::State::Playing;
    const bool completed =
        state == LevelOutcome::State::Completed || state == LevelOutcome::State::Completing;
    const bool open = state == LevelOutcome::State::Playing;
    // The moment is stamped once, on the first frame that shows the win, and the animal is judged
    // in that frame, before it can wander off or be moved.
    if (completed && completedAt_ < 0) {
      completedAt_ = now;
      if (auto broken = animalAtGoal()) return broken;
    }
    for (auto& m : mission_.milestones) {
      GameObject* o = m.object.get();
      m.seen = m.seen || (o && o->activeInHierarchy());
    }
    // Stamped once as well; the object may be hidden later without stopping the checks. The time
    // without controls is counted from here, not from the loading before it.
    if (GameObject* s = mission_.started.get(); s && s->activeInHierarchy() && startedAt_ < 0) {
      startedAt_ = now;
      controlledAt_ = now;
    }
    // Called on every frame, even when the level is paused or decided, because it has to follow
    // the pauses, the cover and the readings to judge the next frame.
    if (auto broken = clock(now, paused, open)) return broken;
    // The search walks the engine's objects, so it is made on every tenth frame that counts. With
    // controls last found at 20 s, the first search later than 28 s reports the loss.
    if (open && !paused && startedAt_ >= 0 && ++framesSinceControlCheck_ >= 10) {
      framesSinceControlCheck_ = 0;
      if (somethingToControl()) controlledAt_ = now;
      if (now - controlledAt_ > kNoControl) {
        return "the player has had nothing to control for " + number(kNoControl) +
               " s: no truck with its pedals on screen, no stick";
      }
    }
    // Milestones may still show in the 6 s after the win, which leaves time for what appears with
    // the success panel; after that an unseen one is a step the win skipped.
    if (completed && now - completedAt_ > kPanelAfter) {
      for (const auto& m : mission_.milestones) {
        if (!m.seen) {
          return "the level was completed without its mission's step: " +
                 codec::pathOf(m.object.get()).dump() + " never showed";
        }
      }
    }
    return std::nullopt;
  }

  // Called after every action: what the store holds.
  std::optional<std::string> store() {
    Preferences& prefs = game_.engine().prefs();
    const double now = game_.engine().time().time;
    // The count runs on over calls, so a second "Success" is caught even if it arrives many
    // actions after the first.
    for (const std::string& e : game_.app().analytics().takeDelivered())
      successes_ += e == "Success";
    if (successes_ > 1) return "\"Success\" was logged " + std::to_string(successes_) + " times";
    for (const auto& [key, was] : before_) {
      const int value = prefs.getInt(key);
      // Until the win these keys must be exactly as they were, so a fall is reported like a rise.
      // This relies on frame() having seen the win first: otherwise the win's own writes would
      // look like changes without one.
      if (completedAt_ < 0 && value != was) {
        return "\"" + key + "\" went from " + std::to_string(was) + " to " + std::to_string(value) +
               " while the level was not won";
      }
    }
    if (completedAt_ < 0) return std::nullopt;
    const int price = prefs.getInt("Price");
    // From 500, a price of 700 passes and 701 does not.
    if (price > priceBefore() + kReward) {
      return "\"Price\" rose by " + std::to_string(price - priceBefore()) +
             ", more than one reward";
    }
    // A level that is still completing already counts as won, so the unlock gets a second to be
    // written before it is missed.
    if (now - completedAt_ > kUnlockWithin) {
      if (auto missing = unlockMissing()) return *missing;
    }
    return std::nullopt;
  }

  // A failure ends the play at once. A win is played on past the same limit that frame() uses for
  // the milestones, so the loop cannot end before they have been judged.
  bool decidedLongAgo() const {
    LevelOutcome* outcome = LevelOutcome::instance.get();
    if (!outcome || outcome->state() == LevelOutcome::State::Playing) return false;
    if (outcome->state() == LevelOutcome::State::Failed) return true;
    return completedAt_ >= 0 && game_.engine().time().time - completedAt_ > kPanelAfter;
  }
  bool won() const { return completedAt_ >= 0; }

  // What the win must have written: the next level's count, or the next mode's flag.
  std::optional<std::string> unlockMissing() const {
    Preferences& prefs = game_.engine().prefs();
    const ModeKeys& m = kModes[static_cast<std::size_t>(game_.level().mode)];
    const int level = game_.level().level;
    const int levels = levelCount(game_.engine(), m);
    // Winning level 2 of 5 needs a count of at least 3; a higher one from earlier play is fine.
    if (level < levels && prefs.getInt(m.unlockKey) < level + 1) {
      return std::string("the win did not write \"") + m.unlockKey + "\" " +
             std::to_string(level + 1);
    }
    // The last level has no next one to unlock, so the flag of the next mode is asked for instead,
    // if the mode names one.
    if (level == levels && *m.nextModeFlag && prefs.getInt(m.nextModeFlag) != 1) {
      return std::string("the win did not write \"") + m.nextModeFlag + "\" 1";
    }
    return std::nullopt;
  }

 private:
  static constexpr double kNoControl = 8;      // game seconds a zone may hold the controls
  static constexpr double kClockStands = 2.5;  // game seconds the clock may show one reading
  static constexpr double kPanelAfter = 6;     // the success panel shows 5 s after a win
  static constexpr double kUnlockWithin = 1;   // a win writes its unlock at once
  static constexpr int kReward = 200;

  int priceBefore() const {
    for (const auto& [key, was] : before_) {
      if (key == "Price") return was;
    }
    return 0;
  }

  std::optional<std::string> clock(double now, bool paused, bool open) {
    Text* label = mission_.timer.get();
    std::optional<int> reading = label ? LevelReport::readTimer(label->text) : std::nullopt;
    if (!reading) return std::nullopt;
    const bool covered = cover_.get() && cover_.get()->activeInHierarchy();
    // A tick is seen after the frame it happened in: the game stood through that frame if it
    // stood before and after it (Resume lets the next frame run; the time-up tick stops the game
    // in its own frame).
    const bool stood = pausedBefore_ && paused;
    pausedBefore_ = paused;
    if (reading != reading_) {
      // Only a fall is a tick. A rise is the timer being set, which is allowed under the cover and
      // during a pause.
      const bool ticked = reading_ && *reading < *reading_;
      if (ticked && covered) return "the clock ran under the \"Get ready\" cover";
      if (ticked && stood) return "the clock ran while the game was paused";
      reading_ = reading;
      readingAt_ = now;
    }
    // -1 stands for covered, or not yet looked at; the first frame without the cover stamps the
    // time.
    if (covered) coverGoneAt_ = -1;
    if (!covered && coverGoneAt_ < 0) coverGoneAt_ = now;
    if (!open || paused || covered || startedAt_ < 0) {
      // While the clock may stand, its last change is kept at most 1.25 s old, so the level has at
      // least that long to tick after it goes on. A reading from 10 s that is still held up at 40
      // s is treated as one from 38.75 s, and is reported after 41.25 s.
      readingAt_ = std::max(readingAt_, now - kClockStands / 2);
      return std::nullopt;
    }
    // The clock owes a tick from the latest of the three. With a reading from 10 s, the start at
    // 11 s and the cover gone at 12 s, it is reported once 14.5 s has passed.
    const double since = std::max({readingAt_, coverGoneAt_, startedAt_});
    if (now - since <= kClockStands) return std::nullopt;
    if (*reading == 0) return std::string("the clock ran out and the level went on");
    return "the clock stands at " + label->text + " while the level runs";
  }

  bool somethingToControl() const {
    bool found = false;
    game_.engine().forEachObject([&](GameObject& o) {
      if (found || !o.activeInHierarchy()) return;
      if (auto* stick = o.getComponent<Joystick>(); stick && stick->enabled()) found = true;
      // A truck that takes drive input is not enough: the player also needs to find a button for
      // its throttle.
      if (auto* truck = o.getComponent<TruckController>(); truck && truck->hasDriveInput()) {
        found = hands_.find("TruckController.ThrottleDown", nullptr, &o) != nullptr;
      }
    });
    return found;
  }

  std::optional<std::string> animalAtGoal() const {
    GameObject* animal = mission_.animal.get();
    if (!animal) return std::nullopt;
    Vec3 goal;
    // A fixed point goes before an object. With no animal, or no goal left to measure to, there is
    // nothing to judge.
    if (mission_.goal.toPoint) {
      goal = *mission_.goal.toPoint;
    } else if (GameObject* g = mission_.goal.toObject.get()) {
      goal = g->transform().position();
    } else {
      return std::nullopt;
    }
    const float away = groundDistance(animal->transform().position(), goal);
    if (away <= kAtGoal) return std::nullopt;
    return "the level was completed with " + animal->name() + " " + number(away) +
           " m from its goal";
  }
  static constexpr float kAtGoal = 5;

  LevelGame& game_;
  Mission mission_;
  // Mutable because the const somethingToControl() searches with it. Members are initialised in
  // the order they are declared, so game_ has to stay above it.
  mutable PlayerInputs hands_{game_.engine()};
  std::vector<std::pair<std::string, int>> before_;
  ObjectRef cover_;
  // -1 means that it has not happened yet; frame() tests for it, so each moment is stamped once.
  double completedAt_ = -1, startedAt_ = -1, controlledAt_ = 0;
  double readingAt_ = 0, coverGoneAt_ = -1;
  std::optional<int> reading_;
  int framesSinceControlCheck_ = 0;
  int successes_ = 0;
  bool pausedBefore_ = false;
};

// [SECTION] The level monkey: a player who stays in the level

class LevelPlayer {
 public:
  LevelPlayer(LevelGame& game, const Mission& mission, std::uint32_t seed)
      : game_(game), mission_(mission), hands_(game.engine()), random_(seed) {}

  // Chooses an action; it then plays for `frames()` frames, a tick() before each.
  std::string choose() {
    // Ends what the last action still holds. Without this a held button, stick or key would run on
    // into the next action, and an old runner would steer against it.
    hands_.letGo();
    runner_.reset();
    const int roll = pick(100);
    // 30 to 179 frames, set before the action is chosen since hold() puts the number in its text.
    // tap(), headFor() and a wait replace it with their own.
    frames_ = 30 + pick(150);
    if (roll < 22) return tap();
    if (roll < 37) return hold();
    if (roll < 50) return stick();
    if (roll < 60) return key();
    if (roll < 90) return headFor();
    frames_ = 30 + pick(270);
    return "wait";
  }

  int frames() const { return frames_; }
  // Draws from the player's generator, so the way out of a won level follows from the seed too.
  bool coin() { return pick(2) == 0; }

  void tick() {
    hands_.sync();
    // A runner that is finished or stuck is dropped alike, and the rest of the action's frames
    // pass without it. Getting stuck is no failure here, since the places are tried in any order.
    if (runner_ && runner_->tick() != RouteRunner::State::Running) runner_.reset();
  }

  // Also called in the middle of an action when an ad was dismissed; the action is then given up
  // and its remaining frames are played without input.
  void letGo() {
    runner_.reset();
    hands_.letGo();
  }

 private:
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  // On-screen interactable buttons, but those that take the player out of the level.
  std::vector<Button*> buttons() const {
    std::vector<Button*> out;
    game_.engine().forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (Button* b : o.getComponents<Button>()) {
        if (b->interactable && !leaves(*b)) out.push_back(b);
      }
    });
    return out;
  }

  // One leaving binding in any of the three lists is enough. "MoodManager._home" leaves, while
  // "MoodManager._pause" and "TruckController.ThrottleDown" do not. Leaving would take away the
  // level that the invariants judge.
  static bool leaves(const Button& b) {
    for (const auto* list : {&b.onClick, &b.onPress, &b.onRelease}) {
      for (const ButtonBinding& binding : *list) {
        const bool flow = binding.call.starts_with("MoodManager.");
        if (flow && binding.call != "MoodManager._pause" && binding.call != "MoodManager._resume")
          return true;
      }
    }
    return false;
  }

  Button* anyButton() {
    std::vector<Button*> all = buttons();
    // An empty list makes no draw, as pick() needs at least one to choose from.
    return all.empty() ? nullptr
                       : all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
  }

  std::string tap() {
    Button* b = anyButton();
    if (!b) return "tap: no button";
    hands_.tap(*b);
    frames_ = 1 + pick(30);
    return "tap " + b->gameObject().path();
  }

  std::string hold() {
    Button* b = anyButton();
    if (!b) return "hold: no button";
    // Stays down for the whole action, until the next choose() or letGo() releases it.
    hands_.hold(*b, true);
    return "hold " + b->gameObject().path() + " " + std::to_string(frames_) + " frames";
  }

  std::string stick() {
    // Each direction is drawn by itself from -1, -0.5, 0, 0.5 and 1, so one call in 25 leaves the
    // stick centred.
    const float h = static_cast<float>(pick(5) - 2) / 2.0f;
    const float v = static_cast<float>(pick(5) - 2) / 2.0f;
    hands_.stick(h, v);
    return "stick " + number(h) + ", " + number(v);
  }

  std::string key() {
    static constexpr std::array kDriveKeys{"W", "A", "S", "D", "Space", "UpArrow", "LeftArrow"};
    const char* k = kDriveKeys[static_cast<std::size_t>(pick(static_cast<int>(kDriveKeys.size())))];
    hands_.key(k, true);
    return std::string("key ") + k;
  }

  // Drives the truck whose pedals are on screen, or walks an animal the route leads, to a place
  // the level's route goes to, whichever its step was for: a player going anywhere the level
  // shows, in any order.
  std::string headFor() {
    if (mission_.places.empty()) return "head for: nowhere to go";
    // A copy, since the step is rewritten below and the mission's places are drawn from again.
    RouteStep s =
        mission_.places[static_cast<std::size_t>(pick(static_cast<int>(mission_.places.size())))];
    // A level with no animal to lead always drives, and makes no draw for it.
    const bool walk = !mission_.walkers.empty() && pick(2) == 0;
    s.action = walk ? RouteStep::Action::Walk : RouteStep::Action::Drive;
    s.body = walk ? mission_.walkers[static_cast<std::size_t>(
                        pick(static_cast<int>(mission_.walkers.size())))]
                  : ObjectRef{};
    s.stop = pick(2) == 0;
    s.within = 1.5f;
    frames_ = 120 + pick(900);
    // One second more than the action lasts at 60 frames a second: 600 frames give 11 s. The next
    // choose() therefore normally ends the trip, not the timeout.
    s.timeout = static_cast<float>(frames_) / 60.0f + 1;
    runner_.emplace(game_.engine(), hands_, std::vector<RouteStep>{s});
    std::string where = s.toPoint ? "a point" : codec::pathOf(s.toObject.get()).dump();
    return std::string(walk ? "walk " : "drive ") + "to " + where;
  }

  LevelGame& game_;
  // A reference, not a copy: the mission must outlive the player.
  const Mission& mission_;
  PlayerInputs hands_;
  std::mt19937 random_;
  std::optional<RouteRunner> runner_;
  int frames_ = 0;
};

// Plays one level; the report line, and whether every invariant held.
bool playLevel(const Options& options, PlannedLevel level, std::uint32_t seed, long actions,
               std::ostream& out) {
  const std::string name =
      std::string(WalkthroughRoute::modeName(level.mode)) + " " + std::to_string(level.level);
  LevelGame game(options, level);
  // The route, the mission and the stored values are all read from the running level, so nothing
  // below can be set up before it has been reached.
  if (auto why = game.reach()) {
    out << "monkey: " << name << ": the level was not reached: " << *why << '\n';
    return false;
  }
  const WalkthroughRoute* route =
      WalkthroughRoute::botRoute(game.engine(), level.mode, level.level);
  if (!route) {
    out << "monkey: " << name << ": the level's data has no walkthrough route\n";
    return false;
  }
  Mission mission(*route);
  LevelInvariants level_(game, mission);
  Invariants game_(game.app());
  LevelPlayer player(game, mission, seed);
  std::deque<std::string> recent;
  // Always returns false, so that a caller can report and leave in one statement. It reads the
  // last action, so at least one must have been played.
  auto report = [&](long n, const std::string& broken) {
    out << "monkey: " << name << ", seed " << seed << ", action " << n << " (" << recent.back()
        << "): " << broken << "\nlast actions:\n";
    for (const std::string& a : recent)
      out << "  " << a << '\n';
    return false;
  };
  // Whether the level is decided is asked between actions, so one that has begun plays to its end.
  for (long n = 1; n <= actions && !level_.decidedLongAgo(); ++n) {
    recent.push_back(player.choose());
    if (recent.size() > 20) recent.pop_front();
    for (int f = 0; f < player.frames(); ++f) {
      // Ads go first, so that the player's tick acts on the game and not on a screen that an ad
      // covers.
      if (game.dismissAds()) player.letGo();
      player.tick();
      if (!game.frame()) return report(n, "malformed game data: " + *game.fatalError());
      if (auto broken = level_.frame()) return report(n, *broken);
    }
    // The store is judged after the action's last frame(), which by then has noted a win made in
    // that same frame.
    std::optional<std::string> broken = level_.store();
    if (!broken) broken = game_.check();
    if (broken) return report(n, *broken);
  }
  if (level_.won()) {
    // Next or Home from the success panel: what the win wrote stays, and nothing is paid or
    // logged again.
    player.letGo();
    PlayerInputs hands(game.engine());
    const char* leave = player.coin() ? "MoodManager._Next" : "MoodManager._home";
    // Without such a button the leaving is skipped, and the level is reported on what has held so
    // far.
    if (Button* button = hands.find(leave)) {
      hands.tap(*button);
      for (int f = 0; f < 120; ++f) {
        game.dismissAds();
        if (!game.frame()) break;
      }
      recent.push_back(std::string("tap ") + leave + " on the success panel");
      // The same object goes on counting, so a second "Success" or a second reward given on the
      // way out is caught here. unlockMissing() is then asked directly, without the second of
      // grace.
      std::optional<std::string> broken = level_.store();
      if (!broken) broken = level_.unlockMissing();
      if (broken) return report(actions, *broken + " (after leaving the level)");
    }
  }
  out << "monkey: " << name << ", seed " << seed << ", " << (level_.won() ? "won" : "not won")
      << ", every invariant held\n";
  return true;
}

}  // namespace

int runLevelMonkey(const Options& options, std::uint32_t seed, long actions,
                   std::string_view levels, std::ostream& out) {
  bool held = true;
  try {
    std::uint32_t n = 0;
    std::string why;
    auto asked = levelsAsked(levels, options, why);
    if (!asked) {
      std::cerr << "herdhaul: " << why << '\n';
      return 64;
    }
    // The first level plays with the seed itself and the next with seed + 1, so a level can be
    // played again by itself with the seed its line prints. playLevel() stands before the && so
    // that the remaining levels are still played after one has failed.
    for (const PlannedLevel& level : *asked)
      held = playLevel(options, level, seed + n++, actions, out) && held;
  } catch (const DataError& e) {
    // Malformed data thrown from any level ends the whole run; the levels after it are not played.
    std::cerr << "herdhaul: malformed game data: " << e.what() << '\n';
    return 65;
  }
  return held ? 0 : 70;
}

}  // namespace hh
