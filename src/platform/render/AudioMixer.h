#pragma once
// The audio output: plays the scene's audio sources through an SDL audio device.
//
// Once a frame, sync() matches the mixer's voices to the sources: a source that is playing (and
// enabled, on an object active in the hierarchy) has one voice playing its clip with its pitch
// (as playback rate), volume and loop flag; a voice starts when its source starts playing or
// changes clip, and stops when the source stops. Each one-shot a source played since the last
// sync starts a voice of its own that runs to its end (one of no clip name is silent, not the
// library's fallback). Sound is heard only while an enabled
// AudioListener is active in the hierarchy, and not while the mixer is muted (the settings'
// sound switch). The sound volume scales every voice, the music volume also the looping ones
// (music, ambience, engine hum). The device's callback thread reads the voices under a lock;
// clips are shared and immutable.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "render/ClipLibrary.h"

namespace hh {

class Engine;

class AudioMixer {
 public:
  explicit AudioMixer(const ClipLibrary& clips) : clips_(clips) {}
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default output device (SDL's audio subsystem must be initialised). False, with
  // the mixer silently keeping its state, when there is no device. The sound system's own
  // complaints (ALSA's, when there is no sound card) go to the debug log, not the terminal.
  bool openDevice();
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // Both in 0..1 (clamped).
  void setVolumes(float sound, float music);
  float soundVolume() const;
  float musicVolume() const;

  void sync(Engine& engine);
  // Adds `frames` stereo frames of the current voices into `out` and advances them; the device
  // callback uses it, and tests call it directly.
  void mix(float* out, int frames);

  // For tests: voices sounding now, and the gain the listener rule, the mute switch and the
  // sound volume give.
  int voiceCount() const;
  float gain() const;

 private:
  struct Voice {
    HandleId source;
    bool oneShot = false;
    std::string clip;
    ClipLibrary::Samples samples;
    double position = 0;
    float rate = 1, volume = 1;
    bool loop = false;
    bool finished = false;
  };
  struct SourceState {
    bool playing = false;
    int oneShots = 0;
    std::string clip;
    bool seen = false;
  };
  static void callback(void* self, std::uint8_t* stream, int bytes);
  void startVoice(HandleId source, const std::string& clip, bool oneShot, float rate, float volume,
                  bool loop);
  Voice* mainVoice(HandleId source);
  void registerLength(const std::string& clip);

  const ClipLibrary& clips_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, SourceState> sources_;
  std::set<std::string> registered_;
  float gain_ = 0;
  bool muted_ = false;
  float sound_ = 1, music_ = 1;
  std::uint32_t device_ = 0;
};

}  // namespace hh
