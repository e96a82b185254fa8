#pragma once
// The game's sounds, synthesised at start-up so the game ships no binary assets: engine hum,
// walking, hooves and paws, the up and kick actions, the interface click, the coin, the
// typewriter, the animal calls, and two looping tunes: the menus' theme ("menu_theme") and the
// levels' music ("farm_ambience"). Mono float samples at kSampleRate, in -1..1.
//
// Scenes name clips freely; find() maps a name to a clip by exact name first, then by the first
// keyword the lower-cased name contains ("TruckEngine" -> engine, "dog_bark" -> dog), and
// otherwise to a short neutral blip, so every clip a scene names is heard as something; the
// game's own data names none that falls back (a test holds it to that).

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
  static float seconds(const std::vector<float>& samples) {
    return static_cast<float>(samples.size()) / kSampleRate;
  }

 private:
  std::map<std::string, Samples> clips_;
};

}  // namespace hh
