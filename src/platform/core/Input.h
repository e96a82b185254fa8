#pragma once
// Input state as the game sees it during one frame. Front-ends (the window, the headless
// driver, on-screen controls) write the pending state at any time; sample() at the start of
// each frame makes it current, so a key pressed between frames is "down" for exactly one frame.
//
// The controls of play (ControlBindings) are read through held() and pressed(); a settings
// screen that rebinds one asks for the next key or pad button with beginCapture(): the next
// key pressed (or pad button offered) is then taken by the capture instead of pressed.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/ControlBindings.h"

namespace hh {

class Input {
 public:
  // Named axes such as "Horizontal", "Vertical" and "run"; 0 when never set.
  float axis(std::string_view name) const;
  // True only in the frame in which the key went down.
  bool keyDown(std::string_view key) const;
  // True while the key is held (including its first frame).
  bool key(std::string_view key) const;
  int touchCount() const { return touches_; }
  bool mouseButton() const { return mouse_; }
  bool mouseButtonDown() const { return mouse_ && !mousePrevious_; }
  // True in a frame in which the player did anything at all: a key or the mouse button went
  // down, an axis moved, a finger is on the screen, or a front-end noted other input (a pad
  // button that only moved a menu's focus).
  bool anyInput() const { return active_; }

  // True while one of the control's keys is held (including its first frame).
  bool held(Control c) const;
  // True only in the frame in which one of the control's keys went down.
  bool pressed(Control c) const;
  const ControlBindings& bindings() const { return bindings_; }
  void setBindings(const ControlBindings& b) { bindings_ = b; }

  // The next key pressed (pressKey) or pad button offered (offerPadButton) is taken by the
  // capture; takeCaptured() hands it over once. A new capture replaces one still waiting.
  void beginCapture(ControlBindings::Kind kind);
  void cancelCapture() { capturing_.reset(); }
  bool capturing(ControlBindings::Kind kind) const { return capturing_ == kind; }
  std::optional<std::string> takeCaptured();
  // A pad button going down: true when a capture took it.
  bool offerPadButton(const std::string& button);

  // --- written by front-ends, seen from the next sample() on ---
  void setAxis(const std::string& name, float value) { pendingAxes_[name] = value; }
  // A key press; with `hold` it stays down until releaseKey(). A waiting key capture takes it
  // instead (and true comes back).
  bool pressKey(const std::string& key, bool hold = false);
  void releaseKey(const std::string& key);
  void setTouchCount(int count) { pendingTouches_ = count < 0 ? 0 : count; }
  void setMouseButton(bool down) { pendingMouse_ = down; }
  // Input the game sees in no other way (a menu's focus moved by a key or a pad button).
  void noteInput() { pendingActive_ = true; }

  // Makes the pending state current; called by the engine at the start of each frame.
  void sample();

 private:
  std::map<std::string, float, std::less<>> axes_, pendingAxes_;
  std::set<std::string, std::less<>> down_, held_, pendingDown_, pendingHeld_;
  int touches_ = 0, pendingTouches_ = 0;
  bool mouse_ = false, mousePrevious_ = false, pendingMouse_ = false;
  bool active_ = false, pendingActive_ = false;
  ControlBindings bindings_;
  std::optional<ControlBindings::Kind> capturing_;
  std::optional<std::string> captured_;
};

}  // namespace hh
