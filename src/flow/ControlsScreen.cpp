/*
 * Runs the wait for a new key and the change of bindings that follows. waitFor() starts a capture
 * in Input and remembers the button; update() polls for the captured name or the time limit;
 * take() turns the name into a changed copy of the bindings, which apply() puts in use and saves.
 * waiting_ marks a pending capture, so a key, a timeout, a reset and disabling the screen all
 * clear it.
 */
#include "flow/ControlsScreen.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Preferences.h"
#include "core/TypeBuilder.h"
#include "flow/BindingButton.h"
#include "flow/PlayerSettings.h"
#include "ui/Text.h"

namespace hh {

void ControlsScreen::onEnable() {
  say("Choose a key or pad button to change it");
  showSteering();
}

void ControlsScreen::onDisable() {
  // Without this, Input would go on capturing for a screen that is no longer there to take the
  // key.
  if (waiting_.get()) engine().input().cancelCapture();
  waiting_ = nullptr;
}

void ControlsScreen::waitFor(BindingButton& button) {
  std::optional<Control> c = button.which();
  if (!c) return;
  // Choosing another slot during a wait replaces the button and restarts the time limit.
  waiting_ = &button;
  // Unscaled time lets the limit run out even while the game stands at time scale 0.
  waitedSince_ = engine().time().unscaledTime;
  engine().input().beginCapture(button.kind());
  say(std::string(button.pad ? "Press a pad button for " : "Press a key for ") +
      std::string(ControlBindings::title(*c)));
}

void ControlsScreen::update() {
  BindingButton* button = waiting_.get();
  if (!button) return;
  Input& input = engine().input();
  if (std::optional<std::string> name = input.takeCaptured()) {
    waiting_ = nullptr;
    take(*button, *name);
  } else if (engine().time().unscaledTime - waitedSince_ >= waitSeconds) {
    waiting_ = nullptr;
    input.cancelCapture();
    say("Nothing pressed; nothing changed");
  }
}

void ControlsScreen::take(BindingButton& button, const std::string& name) {
  // waitFor() turns away a button whose which() is empty, and this dereference relies on that.
  Control c = *button.which();
  ControlBindings::Kind kind = button.kind();
  if (!ControlBindings::validName(kind, name)) {
    say(ControlBindings::shown(kind, name) + " cannot be bound; nothing changed");
    return;
  }
  // Changes a copy, so the bindings in use are replaced in one step by apply().
  ControlBindings next = engine().input().bindings();
  std::optional<ControlBindings::Swap> swap = next.assign(kind, c, button.slotIndex(), name);
  std::string line =
      std::string(ControlBindings::title(c)) + ": " + ControlBindings::shown(kind, name);
  // When both slots belong to the same control, no other control has changed and the line needs no
  // second half.
  if (swap && swap->control != c) {
    const std::string& left = next.slot(kind, swap->control, swap->slot);
    line += "; " + std::string(ControlBindings::title(swap->control)) + " now has " +
            (left.empty() ? std::string("nothing there") : ControlBindings::shown(kind, left));
  }
  apply(next, line);
}

void ControlsScreen::apply(const ControlBindings& next, std::string message) {
  engine().input().setBindings(next);
  // write() returns a reason only when it fails.
  if (std::optional<std::string> why = next.write(engine().prefs())) {
    message += " (not saved: " + *why + ")";
  }
  say(message);
}

void ControlsScreen::say(const std::string& line) {
  status.with("ControlsScreen: status", [&](Text& t) { t.text = line; });
}

void ControlsScreen::showSteering() {
  bool stick = PlayerSettings::read(engine().prefs()).steerByStick;
  steering.with("ControlsScreen: steering",
                [&](Text& t) { t.text = stick ? "Steering: Stick" : "Steering: Buttons"; });
}

void ControlsScreen::ToggleSteering() {
  bool stick = PlayerSettings::read(engine().prefs()).steerByStick;
  engine().prefs().setInt(PlayerSettings::kSteeringKey, stick ? 0 : 1);
  showSteering();
}

void ControlsScreen::ResetDefaults() {
  // Ends a pending capture first, or the next key pressed would change the defaults just restored.
  if (waiting_.get()) engine().input().cancelCapture();
  waiting_ = nullptr;
  apply(ControlBindings{}, "Defaults restored");
}

void ControlsScreen::Close() {
  gameObject().setActive(false);
}

void ControlsScreen::bind(TypeBuilder<ControlsScreen>& t) {
  t.field("status", &ControlsScreen::status);
  t.field("steering", &ControlsScreen::steering);
  t.field("waitSeconds", &ControlsScreen::waitSeconds);
  t.op("ToggleSteering", &ControlsScreen::ToggleSteering);
  t.op("ResetDefaults", &ControlsScreen::ResetDefaults);
  t.op("Close", &ControlsScreen::Close);
}

}  // namespace hh
