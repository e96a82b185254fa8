#pragma once
// The settings panel of the main menu: a "Settings" button at the top-left of the screen opens
// a panel with three switches, each written to the preferences store the moment it changes:
//   Sound       key "Sound", 1 = every sound off (the window's audio output is muted)
//   Music       key "Music", 1 = the truck's engine sound off (the game reads the key itself)
//   Fullscreen  key "Fullscreen", 1 = the window fills the screen
// Absent keys read 0, so a fresh install has sound and music on, in a window.

#include <string>

#include "render/UiLayout.h"

namespace hh {

class AudioMixer;
class Preferences;
class Window;

class SettingsPanel {
 public:
  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kMusicKey = "Music";
  static constexpr const char* kFullscreenKey = "Fullscreen";
  // The scene whose screen carries the settings button.
  static constexpr const char* kScene = "MainMenu";

  SettingsPanel(Preferences& prefs, Window& window, AudioMixer& mixer)
      : prefs_(prefs), window_(window), mixer_(mixer) {}

  // Applies the stored sound switch to the audio output.
  void applySound();
  // Draws the button (and the open panel) inside the current ImGui frame when `scene` is the
  // main menu; closes the panel on other screens.
  void draw(const std::string& scene, float scale);

  bool isOpen() const { return open_; }
  void setOpen(bool open) { open_ = open; }
  // Where the last draw() put the settings button and the switches (window coordinates), so
  // tests can tap them through the window's events.
  UiRect buttonRect() const { return button_; }
  UiRect switchRect(int index) const { return switches_[index]; }

 private:
  bool toggle(const char* label, const char* key, int index);

  Preferences& prefs_;
  Window& window_;
  AudioMixer& mixer_;
  bool open_ = false;
  UiRect button_;
  UiRect switches_[3];
};

}  // namespace hh
