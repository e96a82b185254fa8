/*
 * Renders scene audio as voices, reading heads over shared mono clips, into the interleaved stereo
 * float buffer that SDL asks for. Control comes from two sides: sync() reconciles voices_ with the
 * sources it finds in the scene, while the device callback clears its buffer and calls mix(),
 * which advances the voices and drops the finished ones. Both hold mutex_ while touching the
 * voices and the gain. Stopping a voice only sets its finished flag; mix() is the one place that
 * erases it.
 */
#include "render/AudioMixer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace hh {
namespace {

bool listenerPresent(Engine& engine) {
  bool found = false;
  // The walk has no early exit, so once a listener is found the remaining objects return at once.
  engine.forEachObject([&found](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    for (AudioListener* l : o.getComponents<AudioListener>())
      found = found || l->enabled();
  });
  return found;
}

// With the generation in the key, two handles that share an index but not a generation keep
// separate states.
std::pair<std::uint32_t, std::uint32_t> key(HandleId id) {
  return {id.index, id.generation};
}

void alsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                 const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::debug(std::string("sound: ") + text);
}

// Hands ALSA's messages to the debug log, when SDL plays through ALSA (which SDL has loaded).
void quietAlsa() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::string(driver) != "alsa") return;
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so this never loads
  // ALSA itself; the dlclose() below gives back the reference taken here.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* symbol = dlsym(library, "snd_lib_error_set_handler");
  SetHandler set = nullptr;
  static_assert(sizeof set == sizeof symbol);
  // Copying the bytes avoids a direct cast from an object pointer to a function pointer; the
  // assertion above ensures that both have the same size.
  std::memcpy(&set, &symbol, sizeof set);
  if (set) set(&alsaMessage);
  dlclose(library);
}

}  // namespace

AudioMixer::~AudioMixer() {
  // Closing the device ends its callbacks before the members they read are destroyed.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::openDevice() {
  SDL_AudioSpec want{};
  want.freq = ClipLibrary::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioMixer::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Must run before the device is opened, so that messages raised while opening already reach the
  // debug log.
  quietAlsa();
  // Allowing no changes makes SDL convert for the hardware, so the callback gets the requested
  // format and one output frame matches one clip sample at rate 1.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::debug(std::string("sound: no output device (") + SDL_GetError() + ")");
    return false;
  }
  // SDL opens devices paused; callbacks start only after this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::setMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

void AudioMixer::setVolumes(float sound, float music) {
  std::lock_guard lock(mutex_);
  sound_ = std::clamp(sound, 0.0f, 1.0f);
  music_ = std::clamp(music, 0.0f, 1.0f);
}

float AudioMixer::soundVolume() const {
  std::lock_guard lock(mutex_);
  return sound_;
}

float AudioMixer::musicVolume() const {
  std::lock_guard lock(mutex_);
  return music_;
}

void AudioMixer::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = reinterpret_cast<float*>(stream);
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  // mix() adds to whatever the buffer holds, so it has to start as silence.
  std::fill(out, out + 2 * frames, 0.0f);
  static_cast<AudioMixer*>(self)->mix(out, frames);
}

void AudioMixer::mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  // Zero gain does not skip the voices: they keep advancing while muted or unheard, and come back
  // at the point they would have reached.
  float gain = muted_ ? 0.0f : gain_ * sound_;
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    // Skipping empty clips also keeps the modulo operations below from dividing by zero.
    if (v.finished || s.empty()) continue;
    float volume = v.volume * gain * (v.loop ? music_ : 1.0f);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= static_cast<double>(s.size())) {
        if (!v.loop) {
          v.finished = true;
          break;
        }
        // Keeps the overshoot instead of jumping to 0: in a clip of 1000 samples, position 1001.5
        // becomes 1.5, so the loop stays in time.
        v.position = std::fmod(v.position, static_cast<double>(s.size()));
      }
      auto at = static_cast<std::size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(at));
      // Linear interpolation between neighbours: position 10.25 gives 0.75 of sample 10 plus 0.25
      // of sample 11. After the last sample the neighbour is sample 0, which joins a loop's ends.
      float next = s[(at + 1) % s.size()];
      float sample = (s[at] * (1 - frac) + next * frac) * volume;
      out[2 * i] = std::clamp(out[2 * i] + sample, -1.0f, 1.0f);
      out[2 * i + 1] = std::clamp(out[2 * i + 1] + sample, -1.0f, 1.0f);
      v.position += v.rate;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

// Callers hold mutex_. The pointer leads into voices_ and must not be used after a voice is added
// or erased.
AudioMixer::Voice* AudioMixer::mainVoice(HandleId source) {
  for (Voice& v : voices_) {
    if (v.source == source && !v.oneShot) return &v;
  }
  return nullptr;
}

void AudioMixer::startVoice(HandleId source, const std::string& clip, bool oneShot, float rate,
                            float volume, bool loop) {
  Voice v;
  v.source = source;
  v.oneShot = oneShot;
  v.clip = clip;
  // find() falls back to the blip for an unknown name, so samples is not null and mix() can
  // dereference it unchecked.
  v.samples = clips_.find(clip);
  v.rate = rate;
  v.volume = volume;
  v.loop = loop;
  voices_.push_back(std::move(v));
}

void AudioMixer::registerLength(const std::string& clip) {
  // insert() reports whether the name is new, so each clip's length is handed over once.
  if (clip.empty() || !registered_.insert(clip).second) return;
  AudioSource::setClipSeconds(clip, ClipLibrary::seconds(*clips_.find(clip)));
}

void AudioMixer::sync(Engine& engine) {
  // The scene is walked before the lock is taken, so the audio callback does not have to wait for
  // it.
  std::vector<AudioSource*> sources;
  engine.forEachObject([&sources](GameObject& o) {
    for (AudioSource* s : o.getComponents<AudioSource>())
      sources.push_back(s);
  });
  bool hearing = listenerPresent(engine);
  std::lock_guard lock(mutex_);
  gain_ = hearing ? 1.0f : 0.0f;
  // Clears every mark; sources not marked again below have left the scene and are removed at the
  // end.
  for (auto& [id, state] : sources_)
    state.seen = false;
  for (AudioSource* s : sources) {
    HandleId id = s->handleId();
    SourceState& state = sources_[key(id)];
    state.seen = true;
    registerLength(s->clip);
    // The sign of the pitch is dropped and the lower bound keeps a voice moving: pitch -1 plays
    // forwards at 1, and pitch 0 at 0.05.
    float rate = std::clamp(std::abs(s->pitch), 0.05f, 4.0f);
    float volume = std::clamp(s->volume, 0.0f, 1.0f);
    bool playing = s->isPlaying() && s->isActiveAndEnabled();
    Voice* v = mainVoice(id);
    if (playing && (!state.playing || state.clip != s->clip)) {
      // Has to come before startVoice(), whose push_back may move the voices and leave v dangling.
      if (v) v->finished = true;
      startVoice(id, s->clip, false, rate, volume, s->loop);
    } else if (!playing && v) {
      v->finished = true;
    } else if (v) {
      v->rate = rate;
      v->volume = volume;
      v->loop = s->loop;
    }
    state.playing = playing;
    state.clip = s->clip;
    // Catches up with the source's counter: a stored 2 against a count of 4 starts two voices.
    for (; state.oneShots < s->oneShotCount(); ++state.oneShots) {
      if (s->lastOneShot().empty()) continue;  // a one-shot of no clip is silent
      registerLength(s->lastOneShot());
      startVoice(id, s->lastOneShot(), true, rate, volume, false);
    }
  }
  for (auto it = sources_.begin(); it != sources_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    HandleId gone{it->first.first, it->first.second};
    // One-shots carry the source's handle too, so they are cut off along with its main voice.
    for (Voice& v : voices_)
      v.finished = v.finished || v.source == gone;
    it = sources_.erase(it);
  }
}

int AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  // Voices already stopped stay in the list until the next mix(), so they are left out of the
  // count.
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

float AudioMixer::gain() const {
  std::lock_guard lock(mutex_);
  return muted_ ? 0.0f : gain_ * sound_;
}

}  // namespace hh
