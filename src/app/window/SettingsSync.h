#pragma once
// Applies the player's stored settings (PlayerSettings) to the window and the sound output.
// apply() runs once a frame and applies what changed since its last run, so a choice on the
// settings screen (or any write of the keys) shows at once:
//   - the sound switch and volume, the music switch and volume (the looping sounds), and the
//     language the texts are drawn in (the stored one, else the system locale's): always;
//   - fullscreen and the window size: only changes made while the game runs, and only when
//     `display` is on. The window opened as the stored settings or the command line said, and
//     a screenshot run keeps the size it was asked for;
//   - the 3D view's detail: a fixed percentage always; automatic only with `display` on (a
//     screenshot run draws its automatic view at full resolution, the same on every machine).

#include <optional>

#include "flow/PlayerSettings.h"

namespace hh {

class AudioMixer;
class Preferences;
class ViewScale;
class Window;

class SettingsSync {
 public:
  SettingsSync(Preferences& prefs, Window& window, AudioMixer& mixer, ViewScale& view, bool display)
      : prefs_(prefs), window_(window), mixer_(mixer), view_(view), display_(display) {}

  void apply();
  // Flips the stored fullscreen switch (the F11 key).
  void toggleFullscreen();

 private:
  Preferences& prefs_;
  Window& window_;
  AudioMixer& mixer_;
  ViewScale& view_;
  bool display_;
  std::optional<PlayerSettings> applied_;
};

}  // namespace hh
