#pragma once
// Turns the window's SDL events into the game's input.
//
// - Mouse: the pointer as a touch (PointerControls), in window coordinates.
// - Keyboard: every key is held in Input under its engine name ("A", "D", "Space",
//   "LeftControl", "Escape", "Up", "Left", ...), which the truck and the on-screen stick read
//   through the controls bound to them (Input::bindings()). The keys of Forward, Back, Left and
//   Right (WASD and the arrows unless rebound) also drive the "Horizontal" and "Vertical" axes,
//   Run's (Shift) the "run" axis, for the walkers that read only the axes. While a settings
//   screen waits for a key (Input::beginCapture) the next key goes to it and nowhere else.
// - Menus (the focus has a menu scope, see FocusNavigator): arrows and Tab / Shift+Tab move the
//   focus, Enter and Space press the focused button, Escape taps the screen's back button.
// - Driving (held controls on screen): the keys of Action, SecondAction, Pause and Rescue
//   (Space, Ctrl, Escape, R unless rebound) work the on-screen controls a player would reach
//   for: the first and second action button on screen held, resume, close, pause or back
//   tapped, whichever is on screen first, the rescue button (see kControlButtons in the .cpp);
//   Enter, whatever is bound, the skip button of what can be skipped.
// - Game controllers (SDL's game controller API): the left stick and the pad buttons bound to
//   Forward, Back, Left and Right (the d-pad) drive the axes (and "GamepadHorizontal" /
//   "GamepadVertical" / "GamepadRun", which the on-screen stick reads), the right trigger and
//   Run's button "run". In menus the d-pad and the stick move the focus, A presses and B goes
//   back; while driving the buttons bound to the action controls (A, B or X, Start or Back, Y)
//   work them as their keys do.
// Keyboard and controller axes add up, clamped to -1..1; an axis is written only when that sum
// changes, so a value set by other means (the driver's `axis` command, the on-screen stick)
// holds until the player touches that control.

#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "core/ControlBindings.h"
#include "core/Math.h"
#include "render/FocusNavigator.h"
#include "render/PointerControls.h"

namespace hh {

class Button;
class Input;
class UiLayout;

class WindowInput {
 public:
  explicit WindowInput(Input& input) : input_(input), pointer_(input) {}
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Handles one event against the layout now on screen (and the focus as last refreshed).
  void handle(const SDL_Event& event, const UiLayout& layout);
  PointerControls& pointer() { return pointer_; }
  FocusNavigator& focus() { return focus_; }
  // The engine name of an SDL key, or "" for keys the game does not know.
  static std::string keyName(SDL_Keycode key);

 private:
  void key(const SDL_KeyboardEvent& event, const UiLayout& layout);
  // The menu's share of a key or pad button; true when the focus took it.
  bool navigate(SDL_Keycode key, bool down, bool shift);
  bool navigatePad(std::uint8_t button, bool down);
  void action(Control control, bool down, const UiLayout& layout);
  void skip(bool down, const UiLayout& layout);
  void controllerButton(std::uint8_t button, bool down, const UiLayout& layout);
  void controllerAxis(std::uint8_t axis, std::int16_t value);
  void stickToFocus();
  void writeAxes();

  Input& input_;
  PointerControls pointer_;
  FocusNavigator focus_;
  int stickDirection_ = -1;               // the FocusNavigator::Direction the stick points, or -1
  std::map<std::string, bool> keysDown_;  // keys held, by engine name
  Vec3 pad_;                              // left stick (x, y)
  std::map<Control, bool> padHeld_;       // pad buttons of the movement controls held
  float padRun_ = 0;
  std::map<std::string, float> written_;  // last value written per axis
  std::map<Control, Ref<Button>> actionHeld_;
  Ref<Button> skipHeld_;
  std::set<std::string> swallowedKeys_;  // taken by a capture: their release goes nowhere
  std::set<std::uint8_t> swallowedPad_;
  std::map<int, SDL_GameController*> controllers_;
};

}  // namespace hh
