/*
 * Compares the stored settings with those last applied and passes differences on to the mixer,
 * view, window and texts.
 */
#include "app/window/SettingsSync.h"

#include "core/Preferences.h"
#include "render/AudioMixer.h"
#include "render/ViewScale.h"
#include "render/Window.h"
#include "scene/Translations.h"

namespace hh {

void SettingsSync::apply() {
  PlayerSettings now = PlayerSettings::read(prefs_);
  if (applied_ && *applied_ == now) return;
  auto level = [](bool on, int volume) {
    return on ? static_cast<float>(volume) / PlayerSettings::kMaxVolume : 0.0f;
  };
  mixer_.setMuted(!now.soundOn);
  mixer_.setVolumes(level(true, now.soundVolume), level(now.musicOn, now.musicVolume));
  // A detail of 75 becomes a fixed scale of 0.75.
  if (now.viewDetail > 0) {
    view_.setFixed(static_cast<float>(now.viewDetail) / 100);
  } else {
    view_.setFixed(display_ ? 0.0f : 1.0f);
  }
  // `applied_` is empty on the first run, which therefore leaves the window alone.
  if (display_ && applied_) {
    if (now.width != applied_->width || now.height != applied_->height) {
      if (now.width > 0) window_.setSize(now.width, now.height);
    }
    if (now.fullscreen != applied_->fullscreen) window_.setFullscreen(now.fullscreen);
  }
  if (!applied_ || now.language != applied_->language) {
    Translations& texts = Translations::global();
    texts.choose(now.language.empty() ? texts.systemLanguage() : now.language);
  }
  // Stored last, since the comparisons above need the previous values.
  applied_ = now;
}

// Writes only the preference; the window follows at the next apply(). Any stored value other than
// 1 becomes 1.
void SettingsSync::toggleFullscreen() {
  prefs_.setInt(PlayerSettings::kFullscreenKey,
                prefs_.getInt(PlayerSettings::kFullscreenKey) == 1 ? 0 : 1);
}

}  // namespace hh
