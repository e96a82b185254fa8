#pragma once
// The player's settings, kept in the preferences store. The settings screen writes a key the
// moment its choice changes; the window applies what is stored (every frame, so a change shows
// at once, whoever wrote it). Absent keys read as the defaults, so a fresh install plays with
// sound and music at full volume, in a window of the default size.
//   "Sound"        1 = every sound off
//   "Music"        1 = music off: the truck's engine sound (the game reads the key itself) and,
//                  in the window, every looping sound
//   "SoundVolume"  0..10, the volume of every sound (absent: 10)
//   "MusicVolume"  0..10, the volume of the looping sounds (absent: 10)
//   "Fullscreen"   1 = the window fills the screen
//   "WindowWidth", "WindowHeight"  the window's size in pixels (absent: the default size)
//   "ViewDetail"   the 3D view's resolution in percent of the window's, 50..100 (absent or 0:
//                  automatic, from the measured frame time)
//   "Language"     the code of the language the texts are drawn in ("de"); absent or "": the
//                  language of the system's locale
//   "MiniMap"      1 = the mini-map is hidden in play
//   "Steering"     1 = the truck steers by an on-screen stick instead of its two buttons
// The controls' keys and pad buttons are kept beside these (see core/ControlBindings.h).

#include <string>

namespace hh {

class Preferences;

struct PlayerSettings {
  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kMusicKey = "Music";
  static constexpr const char* kSoundVolumeKey = "SoundVolume";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kFullscreenKey = "Fullscreen";
  static constexpr const char* kWidthKey = "WindowWidth";
  static constexpr const char* kHeightKey = "WindowHeight";
  static constexpr const char* kViewDetailKey = "ViewDetail";
  static constexpr int kMinViewDetail = 50;
  static constexpr const char* kLanguageKey = "Language";
  static constexpr const char* kMiniMapKey = "MiniMap";
  static constexpr const char* kSteeringKey = "Steering";
  static constexpr int kMaxVolume = 10;
  // The window sizes the game makes, as --size takes them.
  static constexpr int kMinWidth = 320, kMinHeight = 240, kMaxWidth = 7680, kMaxHeight = 4320;

  bool soundOn = true;
  bool musicOn = true;
  int soundVolume = kMaxVolume;  // 0..kMaxVolume
  int musicVolume = kMaxVolume;
  bool fullscreen = false;
  int width = 0, height = 0;  // 0 x 0: the default size
  int viewDetail = 0;         // percent; 0 automatic
  std::string language;       // "": the system's
  bool miniMap = true;
  bool steerByStick = false;

  // Stored volumes outside 0..kMaxVolume read clamped; a size outside kMinWidth x kMinHeight ..
  // kMaxWidth x kMaxHeight reads 0 x 0 (the window's own size then fits the display); a view
  // detail of 1 or more reads clamped to kMinViewDetail..100, below 1 automatic.
  static PlayerSettings read(const Preferences& prefs);
  bool operator==(const PlayerSettings&) const = default;
};

}  // namespace hh
