#include "app/Monkey.h"

#include <array>
#include <deque>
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
#include "core/Log.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

namespace hh {
namespace {

// [SECTION] Invariants

struct KeyRange {
  std::string key;
  int min;
  int max;
};

std::vector<KeyRange> keyRanges() {
  std::vector<KeyRange> ranges;
  for (const ModeKeys& m : kModes) {
    ranges.push_back({m.modeKey, 0, 1});
    ranges.push_back({m.levelKey, 0, m.levels});
    ranges.push_back({m.unlockKey, 0, m.levels});
    if (*m.unlockFlag) ranges.push_back({m.unlockFlag, 0, 1});
  }
  for (const char* flag : {"PP", "FirstTime", "GDPRConsentAd", "LoadReward"})
    ranges.push_back({flag, 0, 1});
  for (const char* colour : {"horse1cl", "horse1cl2"})
    ranges.push_back({colour, 0, 5});
  for (const char* coins : {"Total_Coins", "TotalCoins", "total_coin", "Price"})
    ranges.push_back({coins, 0, INT32_MAX});
  return ranges;
}

class Invariants {
 public:
  explicit Invariants(GameApp& app) : app_(app), ranges_(keyRanges()) {}

  // What is broken now, or nullopt.
  std::optional<std::string> check() {
    if (auto error = errorLine()) return error;
    if (auto error = adManagers()) return error;
    return progressKeys();
  }

 private:
  std::optional<std::string> errorLine() const {
    for (const LogLine& line : Log::drain()) {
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

class Player {
 public:
  Player(GameApp& app, HeadlessDriver& driver, std::uint32_t seed)
      : app_(app), driver_(driver), random_(seed) {}

  // Takes one random action and lets the game run a little; returns what it did.
  std::string act() {
    // A full-screen ad covers the game: the player can only act on the ad or wait.
    const bool adOnScreen = app_.adNetwork().screen().fullScreen.has_value();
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
    const int frames = 1 + pick(roll >= 88 ? 300 : 30);
    driver_.runFrames(frames);
    return what + ", " + std::to_string(frames) + " frames";
  }

 private:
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
    const std::string path = b->gameObject().path();
    b->press();
    b->release();
    b->click();
    return "tap " + path;
  }

  std::string steer() {
    const char* axis = kAxes[static_cast<std::size_t>(pick(static_cast<int>(kAxes.size())))];
    const float value = static_cast<float>(pick(5) - 2) / 2.0f;
    app_.engine().input().setAxis(axis, value);
    return std::string("axis ") + axis + " " + std::to_string(value);
  }

  std::string key() {
    const char* k = kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))];
    const bool hold = pick(3) == 0;
    Input& input = app_.engine().input();
    if (pick(4) == 0) {
      input.releaseKey(k);
      return std::string("release ") + k;
    }
    input.pressKey(k, hold);
    return std::string(hold ? "hold " : "press ") + k;
  }

  std::string touch() {
    const int count = pick(3);
    app_.engine().input().setTouchCount(count);
    app_.engine().input().setMouseButton(count > 0);
    return "touch " + std::to_string(count);
  }

  std::string ad() {
    if (!app_.adNetwork().screen().fullScreen) return "ad: none on screen";
    const AdUserAction action = pick(2) == 0 ? AdUserAction::Close : AdUserAction::Reward;
    const std::string refused = app_.adNetwork().act(action);
    return std::string("ad ") + (action == AdUserAction::Close ? "close" : "reward") +
           (refused.empty() ? "" : " (" + refused + ")");
  }

  std::string background() {
    app_.engine().setForeground(false);
    driver_.runFrames(1 + pick(60));
    app_.engine().setForeground(true);
    return "to the background and back";
  }

  std::string loadScene() {
    SceneManager& scenes = app_.engine().scenes();
    const int index = pick(static_cast<int>(scenes.buildList().size()));
    scenes.loadNow(index);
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
  app.boot();
  Invariants invariants(app);
  Player player(app, driver, seed);
  std::deque<std::string> recent;
  for (long n = 1; n <= actions; ++n) {
    recent.push_back(player.act());
    if (recent.size() > kRemembered) recent.pop_front();
    std::optional<std::string> broken = invariants.check();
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
