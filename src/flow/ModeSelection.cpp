/*
 * Keeps the stored mode choice and the highlighted button in step. awake() restores the highlight
 * from the mode keys; afterwards each mode handler gives choose() a mode row and a button number,
 * and choose() logs the event, rewrites the keys and moves the highlight. Rows and buttons are
 * numbered differently, so both must be given correctly. MissionUnlock also calls highlight(),
 * which changes the tweens but not the stored choice.
 */
#include "flow/ModeSelection.h"

#include "ads/AnalyticsGate.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "kits/ScaleTween.h"
#include "scene/SceneManager.h"

namespace hh {

Ref<ModeSelection> ModeSelection::instance_;

namespace {
// Button number (1..6) of each mode row, in row order (horse, bear, sheep, camel, tiger, dog).
constexpr std::array<int, 6> kButtonOfMode{1, 6, 4, 2, 3, 5};
// The creation step tests the mode keys in this order.
constexpr std::array<int, 6> kHighlightOrder{kHorse, kCamel, kTiger, kSheep, kDog, kBear};

}  // namespace

// The highlight is the enabled state of the button's scale tween. A button without one is
// reported once per screen.
void ModeSelection::setTween(const ObjectRef& button, bool on) {
  GameObject* o = button.get();
  ScaleTween* c = o ? o->getComponent<ScaleTween>() : nullptr;
  if (!c) {
    // highlight() can be called by a repeating poll, so without the flag this line would flood the
    // log.
    if (!warnedNoTween_) Log::debug("ModeSelection: a mode button has no ScaleTween to highlight");
    warnedNoTween_ = true;
    return;
  }
  c->setEnabled(on);
}

ModeSelection* ModeSelection::modeSelection() {
  return instance_.get();
}

// Pointers to the members in button order, so button n is at index n - 1.
std::array<ObjectRef*, 6> ModeSelection::buttons() {
  return {&M1, &M2, &M3, &M4, &M5, &M6};
}

void ModeSelection::awake() {
  instance_ = this;
  Preferences& prefs = engine().prefs();
  // The first key that reads 1 wins: with only the tiger key set, button 3 is highlighted. With
  // none set the tweens stay as the scene has them.
  for (int mode : kHighlightOrder) {
    if (prefs.getInt(kModes[mode].modeKey) == 1) {
      highlight(kButtonOfMode[mode]);
      return;
    }
  }
}

void ModeSelection::onEnable() {
  AnalyticsGate::logEvent("MS_open");
}

void ModeSelection::highlight(int n) {
  // Guards the array access below; a number outside 1 to 6 leaves the highlight unchanged.
  if (n < 1 || n > 6) return;
  auto all = buttons();
  setTween(*all[n - 1], true);
  for (int i = 0; i < 6; ++i) {
    if (i != n - 1) setTween(*all[i], false);
  }
}

void ModeSelection::choose(int mode, int button) {
  AnalyticsGate::logEvent(kModes[mode].openEvent);
  Preferences& prefs = engine().prefs();
  // Clearing the other keys is what makes the choice unique, since readers such as LevelResult
  // stop at the first key that is 1.
  for (int i = 0; i < static_cast<int>(kModes.size()); ++i) {
    prefs.setInt(kModes[i].modeKey, i == mode ? 1 : 0);
  }
  highlight(button);
}

void ModeSelection::_horsemood() {
  choose(kHorse, 1);
}
// This handler and the cow and deer ones below select the bear, camel and tiger rows, despite
// their names.
void ModeSelection::_lionemood() {
  choose(kBear, 6);
}
void ModeSelection::_sheepemood() {
  choose(kSheep, 4);
}
void ModeSelection::_cowmood() {
  choose(kCamel, 2);
}
void ModeSelection::_Deermood() {
  choose(kTiger, 3);
}
void ModeSelection::_Dogmood() {
  choose(kDog, 5);
}
void ModeSelection::_back() {
  engine().scenes().loadScene("MainMenu");
}
void ModeSelection::_SpinMood() {
  engine().scenes().loadScene("SpinWheel");
}

void ModeSelection::bind(TypeBuilder<ModeSelection>& t) {
  t.field("M1", &ModeSelection::M1);
  t.field("M2", &ModeSelection::M2);
  t.field("M3", &ModeSelection::M3);
  t.field("M4", &ModeSelection::M4);
  t.field("M5", &ModeSelection::M5);
  t.field("M6", &ModeSelection::M6);
  t.op("_horsemood", &ModeSelection::_horsemood);
  t.op("_lionemood", &ModeSelection::_lionemood);
  t.op("_sheepemood", &ModeSelection::_sheepemood);
  t.op("_cowmood", &ModeSelection::_cowmood);
  t.op("_Deermood", &ModeSelection::_Deermood);
  t.op("_Dogmood", &ModeSelection::_Dogmood);
  t.op("_back", &ModeSelection::_back);
  t.op("_SpinMood", &ModeSelection::_SpinMood);
}

}  // namespace hh
