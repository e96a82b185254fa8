/*
 * Builds a mode's level buttons, locks or opens them from the stored unlock count, and starts the
 * chosen level. The buttons are made on creation, before any locking, because the locking loops
 * run over the number of buttons found there. A press goes from the level check to storing the
 * level key and then to a routine that loads the gameplay scene behind a progress bar. Derived
 * panels steer the set-up, the logging and the label format through their rules.
 */
#include "flow/LevelPanel.h"

#include <algorithm>
#include <sstream>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/PercentText.h"
#include "flow/ProgressKeys.h"
#include "flow/StarCount.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/ButtonBinding.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace hh {

namespace {
std::string progressText(float progress) {
  std::ostringstream out;
  out << progress;
  return out.str();
}
}  // namespace

void LevelPanel::awake() {
  makeButtons();
  if (rules().fullSetupAlways) {
    setUp();
  } else {
    openLevel1();
  }
}

void LevelPanel::start() {
  if (rules().fullSetupAlways) {
    setUp();
    return;
  }
  // Locking again after the creation step's opening of level 1 is why a count of 0 is both
  // written and used as 1: it keeps level 1 open on the first visit.
  lastno_ = 0;
  int count = unlockCount();
  lockAll();
  openUnlocked(count);
}

// The order matters: everything is locked, then the unlocked levels are opened, and level 1 comes
// last so that it stays open even when a negative count opens nothing.
void LevelPanel::setUp() {
  lockAll();
  lastno_ = 0;
  openUnlocked(unlockCount());
  openLevel1();
}

void LevelPanel::makeButtons() {
  GameObject* levels = Levels.get();
  GameObject* first = levels ? levels->child(0) : nullptr;
  if (!first) {
    logMissing(gameObject().name() + ": Levels has no first level button");
    return;
  }
  const int count = levelCount(engine(), kModes[rules().mode]);
  // Existing buttons are kept and only the lacking ones are cloned from the first: with one button
  // and six levels this makes Level2 to Level6.
  for (auto n = static_cast<int>(levels->childCount()); n < count; ++n) {
    GameObject& button = engine().instantiate(*first, levels);
    const std::string number = std::to_string(n + 1);
    button.setName("Level" + number);
    if (Text* label = button.getComponent<Text>()) label->text = number;
    GameObject* lock = button.child(1);
    // Both the button and its lock may carry bindings; each must pass the clone's own number, or a
    // press would ask for the level of the button it was copied from.
    for (Button* b :
         {button.getComponent<Button>(), lock ? lock->getComponent<Button>() : nullptr}) {
      if (!b) continue;
      for (ButtonBinding& binding : b->onClick)
        binding.arg = n + 1;
    }
    for (std::size_t c = 0; c < button.childCount(); ++c) {
      if (auto* stars = button.child(c)->getComponent<StarCount>()) {
        // The number is set before show, so the stars are those of the clone's level and not of
        // the copied one.
        stars->level = n + 1;
        stars->show();
      }
    }
  }
  // Buttons beyond the mode's level count are hidden rather than destroyed, and buttons_ leaves
  // them out of locking and selection.
  for (std::size_t i = 0; i < levels->childCount(); ++i)
    levels->child(i)->setActive(static_cast<int>(i) < count);
  buttons_ = std::min(count, static_cast<int>(levels->childCount()));
  layOut(buttons_);
}

void LevelPanel::layOut(int count) {
  GameObject* levels = Levels.get();
  Widget* area = levels ? levels->getComponent<Widget>() : nullptr;
  if (!area || count < 1 || columns < 1) return;
  // Rounds up, so a partly filled last row counts: 6 buttons in 4 columns give 2 rows.
  const int rows = (count + columns - 1) / columns;
  // Read before the loop, which overwrites the first button's size with the scaled one.
  const Vec3 size = levels->child(0)->getComponent<Widget>()
                        ? levels->child(0)->getComponent<Widget>()->size
                        : Vec3{};
  const float tall = static_cast<float>(rows - 1) * spacing.y + size.y;
  // Shrinks only when the grid is too tall. Three rows with a spacing of 100 and a button height
  // of 80 need 280; an area of 210 gives 0.75, so the rows sit at -75, 0 and 75 with buttons 60
  // high. Column spacing is not scaled.
  const float scale = tall > area->size.y && tall > 0 ? area->size.y / tall : 1.0f;
  for (int i = 0; i < count; ++i) {
    Widget* w = levels->child(static_cast<std::size_t>(i))->getComponent<Widget>();
    if (!w) continue;
    const int column = i % columns, row = i / columns;
    // Offsets are centred on the full column count: three columns give -1, 0 and 1 times the
    // spacing, and a short last row keeps its buttons in the leftmost columns.
    w->offset.x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * spacing.x;
    w->offset.y = (static_cast<float>(row) - static_cast<float>(rows - 1) / 2) * spacing.y * scale;
    w->size = {size.x * scale, size.y * scale, size.z};
  }
}

void LevelPanel::openLevel1() {
  setLocked(0, false);
}

void LevelPanel::lockAll() {
  for (int i = 0; i < buttons_; ++i)
    setLocked(i, true);
}

int LevelPanel::unlockCount() {
  Preferences& prefs = engine().prefs();
  const char* key = kModes[rules().mode].unlockKey;
  int count = prefs.getInt(key);
  // A count of 0 means no progress is stored yet; writing 1 back lets later readers of the key see
  // level 1 as unlocked.
  if (count == 0) {
    prefs.setInt(key, 1);
    count = 1;
  }
  return count;
}

void LevelPanel::openUnlocked(int count) {
  const char* key = kModes[rules().mode].unlockKey;
  if (count < 0 || count > buttons_) {
    Log::debug(std::string(key) + " = " + std::to_string(count) + " is outside 0.." +
               std::to_string(buttons_) + "; only existing level buttons are opened");
  }
  // Clamping keeps the loop on real buttons: a count of 9 with 6 buttons opens 6, a negative one
  // opens none. The stored count is not corrected.
  int open = std::clamp(count, 0, buttons_);
  for (int i = 0; i < open; ++i)
    setLocked(i, false);
}

void LevelPanel::setLocked(int index, bool locked) {
  GameObject* levels = Levels.get();
  GameObject* button = levels ? levels->child(static_cast<std::size_t>(index)) : nullptr;
  if (!button) {
    Log::debug(gameObject().name() + ": no level button " + std::to_string(index + 1));
    return;
  }
  // Relies on the order of the button's children: child 0 is a marker that is always switched off,
  // child 1 is the lock.
  if (GameObject* marker = button->child(0)) marker->setActive(false);
  if (GameObject* lock = button->child(1)) lock->setActive(locked);
  if (Button* b = button->getComponent<Button>()) b->interactable = !locked;
}

void LevelPanel::OnLevelSelect(int no) {
  GameObject* levels = Levels.get();
  GameObject* button =
      levels && no >= 1 ? levels->child(static_cast<std::size_t>(no - 1)) : nullptr;
  if (!button || no > buttons_) {
    Log::debug(gameObject().name() + ": level " + std::to_string(no) +
               " has no button; the press is ignored");
    return;
  }
  GameObject* lock = button->child(1);
  // The lock's own button can send the same level number, so a visible lock refuses the press here
  // as well.
  if (lock && lock->activeInHierarchy()) return;
  lastno_ = no;
  if (rules().logsIn) Log::debug("in");
  Log::debug("level No" + std::to_string(no));
  OnPlay();
}

void LevelPanel::OnPlay() {
  setActive(*this, &LevelPanel::Loading, true);
  if (rules().logsLevels) Log::debug("levels");
  // The level is stored before the load starts. It comes from lastno_, which OnLevelSelect sets
  // just before calling this and the set-up resets to 0.
  engine().prefs().setInt(kModes[rules().mode].levelKey, lastno_);
  startRoutine(LoadScene());
}

Routine LevelPanel::LoadScene() {
  // Gives the loading panel a frame to appear before the load begins.
  co_await NextFrame{};
  std::shared_ptr<AsyncLoad> load = engine().scenes().loadSceneAsync("Gameplay");
  if (!load) co_return;
  // Holds the loaded scene back until the bar is full, so a fast load does not cut the loading
  // screen short.
  load->allowSceneActivation = false;
  Log::debug("Pro :" + progressText(load->progress()));
  while (!load->isDone()) {
    if (Slider* slider = loadingSlider.get()) {
      // The bar follows time and not the load: at 0.1 per second it takes about ten seconds from
      // empty to full.
      slider->setValue(slider->value() + engine().time().deltaTime * 0.1f);
      float v = slider->value();
      with(*this, &LevelPanel::loadingText, [&](Text& label) {
        label.text = rules().percentP0 ? PercentText::p0(v) : PercentText::sized(v);
      });
      // Both conditions are needed: a full bar waits for a slow load, and a finished load waits
      // for the bar.
      if (load->progress() >= 0.9f && v == 1.0f) load->allowSceneActivation = true;
    } else {
      logMissing(boundFieldName(*this, &loadingSlider));
    }
    co_await NextFrame{};
  }
}

void LevelPanel::OnBack() {
  setActive(*this, &LevelPanel::Loading, true);
  startRoutine(HideLoadingThenBack());
}

// Back leads to the mode choice, which lies under the panel: after the loading panel's two
// seconds the panel closes itself (ending this routine with it).
Routine LevelPanel::HideLoadingThenBack() {
  co_await WaitSeconds{2};
  // Must come before the panel's own deactivation, which ends the routine; otherwise the loading
  // panel would still be active when this panel is next opened.
  setActive(*this, &LevelPanel::Loading, false);
  gameObject().setActive(false);
}

void LevelPanel::wait() {
  // Quick play goes on with the level last chosen; with none yet (a fresh install), or one that
  // is not open, it plays the first level.
  Preferences& prefs = engine().prefs();
  const char* key = kModes[rules().mode].levelKey;
  const int level = prefs.getInt(key);
  // The smaller limit wins: with a count of 8 but 6 levels, a stored level 7 is refused and level
  // 1 is played.
  if (level < 1 || level > std::min(unlockCount(), levelCount(engine(), kModes[rules().mode]))) {
    Log::debug(std::string(key) + " = " + std::to_string(level) +
               " is no open level; quick play starts level 1");
    prefs.setInt(key, 1);
  }
  engine().scenes().loadScene("Gameplay");
}

void LevelPanel::bind(TypeBuilder<LevelPanel>& t) {
  t.field("Levels", &LevelPanel::Levels);
  t.field("Loading", &LevelPanel::Loading);
  t.field("loadingSlider", &LevelPanel::loadingSlider);
  t.field("loadingText", &LevelPanel::loadingText);
  t.field("columns", &LevelPanel::columns);
  t.field("spacing", &LevelPanel::spacing);
  t.readonly("lastno", &LevelPanel::lastno);
  t.op("OnLevelSelect", &LevelPanel::OnLevelSelect);
  t.op("OnPlay", &LevelPanel::OnPlay);
  t.op("OnBack", &LevelPanel::OnBack);
  t.op("wait", &LevelPanel::wait);
}

}  // namespace hh
