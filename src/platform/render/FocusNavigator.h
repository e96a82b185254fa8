#pragma once
// Keyboard and gamepad focus over the buttons on screen, for every screen alike: the buttons
// are found from the laid-out widgets, never listed per screen.
//
// - Reachable buttons: pressable buttons that a tap at their centre would reach (so a panel in
//   front hides the buttons behind it, and a lock over a tile is reached instead of the tile).
// - Scope: when a reachable button lies in a modal panel (an ancestor with a Widget with a
//   visible background and a positive drawing order: dialogs, the pause panel), only the
//   buttons of the topmost such panel take part; otherwise every reachable button does.
// - A menu scope has no held controls (buttons with press or release bindings, on-screen
//   sticks); in a driving scope the keys drive instead and there is no focus (menuScope()).
// - Focus: stays on its button while that button stays in scope; otherwise it goes to the
//   most recently focused button back in scope (closing a panel returns to where it was
//   opened), else, on a screen shown before, to the button focused when it was left (coming
//   back from the spin wheel lands on Spin), else to the largest button of the scope (by its
//   size in the scene, so a pulsing highlight does not count), the first in drawing order
//   among equals.
// - Moving: only to buttons whose centre lies past the focused button's edge that way, never
//   wrapping. Up and Down go to the next row that way, to its button nearest across; Left and
//   Right to the nearest button within 45 degrees, else to the nearest one on that side (so a
//   pad's d-pad reaches every button). Tab goes through the reading order (rows top to
//   bottom, each left to right), wrapping.
// - Back: taps the scope's button named for going back, by the words of its object name
//   (CamelCase split): resume, close, no, modes, back, exit, home, the first word that a
//   button of the scope has.
// - The focus is shown (visible()) once the player navigates with keys or a pad, and hidden
//   again when the pointer is used.

#include <map>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "render/UiLayout.h"

namespace hh {

class Button;
class GameObject;

class FocusNavigator {
 public:
  enum class Direction { Up, Down, Left, Right };

  // Re-reads the scope from the layout now on screen and settles the focus. Call after the
  // layout is built, before handling input against it.
  void refresh(const UiLayout& layout);

  // Names the screen now shown (the scene); call before refresh(). Leaving a screen keeps
  // its focused button, to be focused again when the screen comes back.
  void setScreen(const std::string& name);

  bool menuScope() const { return menu_; }
  // The focused button, or nullptr (no menu scope, or no button on screen).
  Button* focused() const;
  // Where the focused button is drawn, from the last refresh.
  UiRect focusRect() const;
  bool visible() const { return visible_ && focused(); }
  void setVisible(bool shown) { visible_ = shown; }
  // Shows the focus; false when it was shown already (the first key only reveals it).
  bool reveal() {
    bool hidden = !visible_;
    visible_ = true;
    return hidden;
  }
  // The buttons of the scope in reading order, from the last refresh.
  std::vector<Button*> scope() const;

  // Each returns false when there is nothing to do (no menu scope, no button that way).
  bool move(Direction direction);
  bool step(int delta);  // +1 next, -1 previous in reading order
  // Presses the focused button down; release() lets it go and taps it, as a finger would.
  bool press();
  bool release();
  // Taps the scope's back button (see above).
  bool back();

 private:
  struct Entry {
    Ref<Button> button;
    UiRect rect;
    std::size_t drawn = 0;  // position in drawing order
    float area = 0;         // reference pixels, as laid out in the scene
  };
  void focus(const Entry& entry);
  const Entry* entryOf(const Button* b) const;
  void settle();

  std::vector<Entry> entries_;  // reading order
  bool menu_ = false;
  bool visible_ = false;
  Ref<Button> focused_;
  Ref<Button> pressed_;
  std::vector<Ref<Button>> history_;  // most recent first
  std::string screen_;
  std::string focusedPath_;
  std::map<std::string, std::string> leftOn_;  // screen -> path of the button focused last
};

}  // namespace hh
