/*
 * The operations that change a choice write it to the preferences and then call refresh, which
 * rereads the store and rewrites every label and bar. Most of them only pick a key and a direction
 * for toggle or one of the step helpers. The screen holds no copy of the choices, so a new setting
 * needs a key, an operation that writes it and a line in refresh.
 */
#include "flow/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Preferences.h"
#include "core/TypeBuilder.h"
#include "flow/PlayerSettings.h"
#include "scene/Translations.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace hh {
namespace {

const char* onOff(bool on) {
  return on ? "On" : "Off";
}

// The stored language's place in the list "System", then the shipped languages: 0 for "System"
// and for a code the game does not ship.
std::size_t languageIndex(const std::string& code) {
  const auto& shipped = Translations::global().languages();
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    // An empty code is ruled out before comparing, so it stays "System". The result is one more
    // than the index in `shipped`, because place 0 is taken.
    if (!code.empty() && shipped[i].code == code) return i + 1;
  }
  return 0;
}

}  // namespace

void SettingsScreen::onEnable() {
  refresh();
}

// Goes through PlayerSettings::read, so the screen shows the corrected values and not the raw
// ones: a stored volume of 14 shows as a full bar.
void SettingsScreen::refresh() {
  PlayerSettings s = PlayerSettings::read(engine().prefs());
  with(*this, &SettingsScreen::soundState, [&](Text& t) { t.text = onOff(s.soundOn); });
  with(*this, &SettingsScreen::musicState, [&](Text& t) { t.text = onOff(s.musicOn); });
  with(*this, &SettingsScreen::fullscreenState, [&](Text& t) { t.text = onOff(s.fullscreen); });
  // The cast comes before the division, so volume 7 gives 0.7 and not the 0 of an integer
  // division.
  auto bar = [](int volume) { return static_cast<float>(volume) / PlayerSettings::kMaxVolume; };
  with(*this, &SettingsScreen::soundVolume, [&](Slider& b) { b.setValue(bar(s.soundVolume)); });
  with(*this, &SettingsScreen::musicVolume, [&](Slider& b) { b.setValue(bar(s.musicVolume)); });
  // Testing the width settles both sides, since read() sets width and height to 0 together.
  int w = s.width ? s.width : static_cast<int>(defaultSize.x);
  int h = s.width ? s.height : static_cast<int>(defaultSize.y);
  with(*this, &SettingsScreen::windowSize,
       [&](Text& t) { t.text = std::to_string(w) + " x " + std::to_string(h); });
  with(*this, &SettingsScreen::viewDetail, [&](Text& t) {
    t.text = s.viewDetail ? std::to_string(s.viewDetail) + " %" : std::string("Auto");
  });
  // Unlike the other labels, this one carries its caption in the text itself.
  miniMap.with("SettingsScreen: miniMap",
               [&](Text& t) { t.text = s.miniMap ? "Mini-map: On" : "Mini-map: Off"; });
  std::size_t chosen = languageIndex(s.language);
  with(*this, &SettingsScreen::language, [&](Text& t) {
    // `chosen` counts "System" as 0, so language 1 is entry 0 of the list.
    t.text = chosen ? Translations::global().languages()[chosen - 1].name : "System";
  });
}

// Swaps 1 with 0, and turns whatever else is stored into 1. What 1 means depends on the key: it
// switches sound, music and the mini-map off but fullscreen on.
void SettingsScreen::toggle(const char* key) {
  Preferences& prefs = engine().prefs();
  prefs.setInt(key, prefs.getInt(key) == 1 ? 0 : 1);
  refresh();
}

void SettingsScreen::stepVolume(const char* key, int step) {
  PlayerSettings s = PlayerSettings::read(engine().prefs());
  // Building a std::string makes this compare the text and not the two pointers. Whatever is not
  // the sound key is taken as the music volume, so a third volume would need its own case.
  int now = key == std::string(PlayerSettings::kSoundVolumeKey) ? s.soundVolume : s.musicVolume;
  // Starts from the corrected value, so a stored 14 steps down to 9, and stepping up at 10 leaves
  // 10.
  engine().prefs().setInt(key, std::clamp(now + step, 0, PlayerSettings::kMaxVolume));
  refresh();
}

// Looks for the neighbour by width alone, which is why `sizes` must be in increasing order. With
// the default list, a stored width of 1400 steps up to 1600 x 900 or down to 1280 x 720.
void SettingsScreen::stepSize(int step) {
  if (sizes.empty()) return;
  PlayerSettings s = PlayerSettings::read(engine().prefs());
  float width = s.width ? static_cast<float>(s.width) : defaultSize.x;
  const Vec3* next = nullptr;
  if (step > 0) {
    auto it = std::find_if(sizes.begin(), sizes.end(), [&](Vec3 v) { return v.x > width; });
    // With nothing wider in the list, the last size is taken, so the steps stop at the end and do
    // not wrap.
    next = it == sizes.end() ? &sizes.back() : &*it;
  } else {
    // Searches from the back to find the widest size below the current one; a forward search would
    // stop at the narrowest.
    auto it = std::find_if(sizes.rbegin(), sizes.rend(), [&](Vec3 v) { return v.x < width; });
    next = it == sizes.rend() ? &sizes.front() : &*it;
  }
  engine().prefs().setInt(PlayerSettings::kWidthKey, static_cast<int>(next->x));
  engine().prefs().setInt(PlayerSettings::kHeightKey, static_cast<int>(next->y));
  refresh();
}

// Steps around a ring of the shipped languages plus "System". With two languages the ring has 3
// places: back from 0 gives (0 - 1 + 3) % 3 = 2, the last language, and forward from 2 gives 0.
void SettingsScreen::stepLanguage(int step) {
  const auto& shipped = Translations::global().languages();
  int count = static_cast<int>(shipped.size()) + 1;
  int now = static_cast<int>(languageIndex(PlayerSettings::read(engine().prefs()).language));
  // Adding `count` keeps the left side from going negative, where % would give a negative result
  // and the cast a huge index.
  auto next = static_cast<std::size_t>((now + step + count) % count);
  engine().prefs().setString(PlayerSettings::kLanguageKey, next ? shipped[next - 1].code : "");
  refresh();
}

void SettingsScreen::ToggleSound() {
  toggle(PlayerSettings::kSoundKey);
}
void SettingsScreen::ToggleMusic() {
  toggle(PlayerSettings::kMusicKey);
}
void SettingsScreen::ToggleFullscreen() {
  toggle(PlayerSettings::kFullscreenKey);
}
void SettingsScreen::SoundVolumeDown() {
  stepVolume(PlayerSettings::kSoundVolumeKey, -1);
}
void SettingsScreen::SoundVolumeUp() {
  stepVolume(PlayerSettings::kSoundVolumeKey, 1);
}
void SettingsScreen::MusicVolumeDown() {
  stepVolume(PlayerSettings::kMusicVolumeKey, -1);
}
void SettingsScreen::MusicVolumeUp() {
  stepVolume(PlayerSettings::kMusicVolumeKey, 1);
}
void SettingsScreen::SmallerWindow() {
  stepSize(-1);
}
void SettingsScreen::LargerWindow() {
  stepSize(1);
}
void SettingsScreen::StepViewDetail() {
  int now = PlayerSettings::read(engine().prefs()).viewDetail;
  // Compares by range so that values between the steps also move on: 90 goes to 75, 60 to 50, and
  // 50 back to 0, automatic.
  int next = now == 0 ? 100 : now > 75 ? 75 : now > 50 ? 50 : 0;
  engine().prefs().setInt(PlayerSettings::kViewDetailKey, next);
  refresh();
}
void SettingsScreen::PreviousLanguage() {
  stepLanguage(-1);
}
void SettingsScreen::NextLanguage() {
  stepLanguage(1);
}
void SettingsScreen::ToggleMiniMap() {
  toggle(PlayerSettings::kMiniMapKey);
}
// Has nothing to save, as each choice was stored when it was made.
void SettingsScreen::Close() {
  gameObject().setActive(false);
}

// The operations bound here take no arguments; the helpers that need a key or step stay private.
void SettingsScreen::bind(TypeBuilder<SettingsScreen>& t) {
  t.field("soundState", &SettingsScreen::soundState);
  t.field("musicState", &SettingsScreen::musicState);
  t.field("fullscreenState", &SettingsScreen::fullscreenState);
  t.field("soundVolume", &SettingsScreen::soundVolume);
  t.field("musicVolume", &SettingsScreen::musicVolume);
  t.field("windowSize", &SettingsScreen::windowSize);
  t.field("viewDetail", &SettingsScreen::viewDetail);
  t.field("language", &SettingsScreen::language);
  t.field("miniMap", &SettingsScreen::miniMap);
  t.field("sizes", &SettingsScreen::sizes);
  t.field("defaultSize", &SettingsScreen::defaultSize);
  t.op("ToggleSound", &SettingsScreen::ToggleSound);
  t.op("ToggleMusic", &SettingsScreen::ToggleMusic);
  t.op("ToggleFullscreen", &SettingsScreen::ToggleFullscreen);
  t.op("SoundVolumeDown", &SettingsScreen::SoundVolumeDown);
  t.op("SoundVolumeUp", &SettingsScreen::SoundVolumeUp);
  t.op("MusicVolumeDown", &SettingsScreen::MusicVolumeDown);
  t.op("MusicVolumeUp", &SettingsScreen::MusicVolumeUp);
  t.op("StepViewDetail", &SettingsScreen::StepViewDetail);
  t.op("SmallerWindow", &SettingsScreen::SmallerWindow);
  t.op("LargerWindow", &SettingsScreen::LargerWindow);
  t.op("PreviousLanguage", &SettingsScreen::PreviousLanguage);
  t.op("NextLanguage", &SettingsScreen::NextLanguage);
  t.op("ToggleMiniMap", &SettingsScreen::ToggleMiniMap);
  t.op("Close", &SettingsScreen::Close);
}

}  // namespace hh
