/*
 * Builds one PlayerSettings value from the stored keys, bringing numbers outside their range into
 * line without writing anything back.
 */
#include "flow/PlayerSettings.h"

#include <algorithm>

#include "core/Preferences.h"

namespace hh {
namespace {

int volume(const Preferences& prefs, const char* key) {
  // Presence is tested first because a stored 0 means silence, while an absent key means full
  // volume.
  if (!prefs.hasKey(key)) return PlayerSettings::kMaxVolume;
  return std::clamp(prefs.getInt(key), 0, PlayerSettings::kMaxVolume);
}

}  // namespace

PlayerSettings PlayerSettings::read(const Preferences& prefs) {
  PlayerSettings s;
  s.soundOn = prefs.getInt(kSoundKey) != 1;
  s.musicOn = prefs.getInt(kMusicKey) != 1;
  s.soundVolume = volume(prefs, kSoundVolumeKey);
  s.musicVolume = volume(prefs, kMusicVolumeKey);
  s.fullscreen = prefs.getInt(kFullscreenKey) == 1;
  s.width = prefs.getInt(kWidthKey);
  s.height = prefs.getInt(kHeightKey);
  s.language = prefs.getString(kLanguageKey);
  s.miniMap = prefs.getInt(kMiniMapKey) != 1;
  s.steerByStick = prefs.getInt(kSteeringKey) == 1;
  // One side out of range drops both, so 1280 x 100 reads 0 x 0.
  if (s.width < kMinWidth || s.height < kMinHeight || s.width > kMaxWidth ||
      s.height > kMaxHeight) {
    s.width = s.height = 0;
  }
  int detail = prefs.getInt(kViewDetailKey);
  // A stored 30 reads 50 and 250 reads 100.
  s.viewDetail = detail < 1 ? 0 : std::clamp(detail, kMinViewDetail, 100);
  return s;
}

}  // namespace hh
