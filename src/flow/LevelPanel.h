#pragma once
// The family of level panels, one per animal mode. A panel opens levels 1 to its mode's unlock
// count and locks the rest; pressing an open level stores its number in the mode's level key,
// shows the loading panel and loads "Gameplay" in the background behind the loading bar.
//
// `Levels` holds one button per level in order (child 0 is level 1). Each button carries a
// Button and two children: a marker (child 0, always hidden) and the lock icon (child 1, active
// exactly while the level is locked).
//
// The data gives the first button alone: on creation the panel makes one per level of its
// mode (as many as the mode's level list has, flow/ProgressKeys.h), each a copy of the first
// named "Level<n>", its label, its tap and its lock's tap given n. They stand in rows of
// `columns`, `spacing` apart, the rows centred in `Levels`; rows that would not fit its height
// close up, the buttons shrinking with them. Buttons beyond the mode's levels are switched off.
//
// Stored counts and level numbers outside 1..levels are never used as indices: an unlock count
// above the number of levels opens every button, one below 0 opens none beyond level 1's own
// rule, and a level number with no button is ignored; each case writes a debug line.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class Slider;
class Text;

// What sets the members of the family apart.
struct LevelPanelRules {
  int mode = 0;                  // row of the mode table
  bool fullSetupAlways = false;  // whole set-up on creation, every activation and first frame
  bool logsLevels = true;        // OnPlay writes the debug line "levels"
  bool logsIn = false;           // OnLevelSelect writes "in" before its "level No" line
  bool percentP0 = false;        // loading label in "P0" instead of "<size=35>{0}%</size>"
};

class LevelPanel : public Behaviour {
 public:
  ObjectRef Levels;
  ObjectRef Loading;  // covers the panel while a load runs
  Ref<Slider> loadingSlider;
  Ref<Text> loadingText;
  int columns = 3;
  Vec3 spacing{240, 170, 0};  // between the centres of neighbouring buttons

  int lastno() const { return lastno_; }
  // The level buttons in use: one per level of the mode.
  int buttons() const { return buttons_; }

  void awake() override;
  void start() override;

  void OnLevelSelect(int no);
  void OnPlay();
  // Back to the mode choice: the loading panel shows for 2 seconds, then hides, and the panel
  // closes, uncovering the mode screen of the same scene.
  void OnBack();
  // Quick play: loads "Gameplay" at the mode's level key, first made a level that is open.
  void wait();

  static void bind(TypeBuilder<LevelPanel>& t);

 protected:
  virtual const LevelPanelRules& rules() const = 0;
  // The whole set-up: lock every button, then open levels 1..count and level 1.
  void setUp();

 private:
  // One button per level of the mode, laid out; once, on creation.
  void makeButtons();
  void layOut(int count);
  void openLevel1();
  void lockAll();
  // Opens levels 1..count, never more than there are buttons.
  void openUnlocked(int count);
  // The unlock count; a count of 0 is written and used as 1.
  int unlockCount();
  void setLocked(int index, bool locked);
  Routine LoadScene();
  Routine HideLoadingThenBack();

  int lastno_ = 0;
  int buttons_ = 0;
};

}  // namespace hh
