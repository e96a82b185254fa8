#pragma once
// The settings screen of the main menu, drawn and played like every other screen: switches for
// sound, music, fullscreen and the mini-map, volume steps for sound and music, the window size,
// and the menus' keys and pad buttons listed in its text (those of play are on the controls
// screen it opens, ControlsScreen). Each control writes its key of PlayerSettings the moment
// it is used (the window applies it); the labels and bars show what is stored, refreshed each
// time the screen opens and after every change.
//
// The 3D detail steps Auto -> 100 % -> 75 % -> 50 % -> Auto (the resolution the 3D view is drawn
// at; automatic follows the frame time).
//
// Window sizes step through `sizes` (width, height; in increasing order); a stored size that is
// not in the list steps to its neighbours, and no size stored counts as `defaultSize`.
//
// Languages step, round and round, through "System" (the system locale's, the default) and each
// language the game ships (Translations), shown by its own name; a stored code the game does
// not ship shows as "System" and steps from there.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class Slider;
class Text;

class SettingsScreen : public Behaviour {
 public:
  Ref<Text> soundState, musicState, fullscreenState;  // "On" / "Off"
  Ref<Slider> soundVolume, musicVolume;               // 0..1
  Ref<Text> windowSize;                               // "1280 x 720"
  Ref<Text> viewDetail;                               // "Auto", "75 %"
  Ref<Text> language;                                 // "System", "English", "Deutsch"...
  Ref<Text> miniMap;                                  // "Mini-map: On" / "Mini-map: Off"
  std::vector<Vec3> sizes{{1024, 576, 0}, {1280, 720, 0}, {1600, 900, 0}, {1920, 1080, 0}};
  Vec3 defaultSize{1280, 720, 0};

  void onEnable() override;

  void ToggleSound();
  void ToggleMusic();
  void ToggleFullscreen();
  void SoundVolumeDown();
  void SoundVolumeUp();
  void MusicVolumeDown();
  void MusicVolumeUp();
  void SmallerWindow();
  void LargerWindow();
  void StepViewDetail();
  void PreviousLanguage();
  void NextLanguage();
  void ToggleMiniMap();
  // Hides the screen.
  void Close();

  static void bind(TypeBuilder<SettingsScreen>& t);

 private:
  void refresh();
  void toggle(const char* key);
  void stepVolume(const char* key, int step);
  void stepSize(int step);
  void stepLanguage(int step);
};

}  // namespace hh
