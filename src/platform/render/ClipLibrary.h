#pragma once
// The game's sounds, synthesised at start-up so the game ships no binary assets: engine hum,
// walking, hooves and paws, the up and kick actions, the interface click, the clock's tick, the
// coin, the typewriter, the animal calls, and two looping tunes: the menus' theme
// ("menu_theme") and the levels' music ("farm_ambience"). Mono float samples at kSampleRate,
// in -1..1.
//
// Scenes name clips freely; find() maps a name to a clip by exact name first, then by the first
// keyword the lower-cased name contains ("TruckEngine" -> engine, "dog_bark" -> dog), and
// otherwise to a short neutral blip, so every clip a scene names is heard as something; the
// game's own data names none that falls back (a test holds it to that).
//
// The clips come out of the synthesiser already mixed: each is scaled to its own loudness in
// the mix (mixLevel), so scenes play them at volume 1 and no sound masks the others.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hh {

class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;
  using Samples = std::shared_ptr<const std::vector<float>>;

  // Synthesises every clip (a few milliseconds of work).
  ClipLibrary();

  // The clip for a scene's clip name (never null).
  Samples find(const std::string& name) const;
  // The same without the fallback: null for a name that matches no clip.
  Samples resolve(const std::string& name) const;
  // The synthesised clips by their own names.
  const std::map<std::string, Samples>& clips() const { return clips_; }
  // Tells AudioSource how long each clip lasts, so non-looping sources stop when the sound ends.
  void registerLengths() const;
  // A clip's loudness in the mix, in decibels of full scale (0 for a name not in the mix).
  static float mixLevel(const std::string& clip);
  // The root mean square of `samples` where they sound (above 1 % of their peak): a clip's
  // loudness, not diluted by its pauses.
  static float soundingRms(const std::vector<float>& samples);
  static float seconds(const std::vector<float>& samples) {
    return static_cast<float>(samples.size()) / kSampleRate;
  }

 private:
  std::map<std::string, Samples> clips_;
};

}  // namespace hh
