/*
 * Keeps the playing state of a sound source without producing sound. play() starts the clip,
 * update() adds up scaled time until the clip's length is reached, and disabling stops it. Clip
 * lengths come from one table shared by all sources and guarded by a mutex.
 */
#include "audio/AudioSource.h"

#include <map>
#include <mutex>

#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {
namespace {
struct ClipTable {
  std::mutex mutex;
  std::map<std::string, float> seconds;
};
ClipTable& clips() {
  static ClipTable table;
  return table;
}
}  // namespace

float AudioSource::clipSeconds(const std::string& name) {
  ClipTable& t = clips();
  std::lock_guard lock(t.mutex);
  auto it = t.seconds.find(name);
  // An unregistered clip counts as one second long.
  return it == t.seconds.end() ? 1.0f : it->second;
}

void AudioSource::setClipSeconds(const std::string& name, float seconds) {
  ClipTable& t = clips();
  std::lock_guard lock(t.mutex);
  t.seconds[name] = seconds;
}

void AudioSource::play() {
  // A disabled source or one on an inactive object stays silent.
  if (!attached() || !isActiveAndEnabled()) return;
  // Playing again restarts from zero; an empty clip name ends whatever was playing.
  playing_ = !clip.empty();
  playedFor_ = 0;
}

void AudioSource::stop() {
  playing_ = false;
}

void AudioSource::playOneShot(const std::string& oneShotClip) {
  if (!attached() || !isActiveAndEnabled()) return;
  lastOneShot_ = oneShotClip;
  ++oneShots_;
}

void AudioSource::onEnable() {
  // Applies on every enable, and play() needs isActiveAndEnabled() to be true by now.
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  playing_ = false;
}

void AudioSource::update() {
  if (!playing_ || loop) return;
  // Pitch shortens the clip: two seconds at pitch 2 end after one.
  playedFor_ += engine().time().deltaTime * pitch;
  if (playedFor_ >= clipSeconds(clip)) playing_ = false;
}

void AudioSource::bind(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("pitch", &AudioSource::pitch);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.readonly("isPlaying", &AudioSource::isPlaying);
  t.readonly("lastOneShot", &AudioSource::lastOneShot);
  t.readonly("oneShotCount", &AudioSource::oneShotCount);
  t.op("Play", &AudioSource::play);
  t.op("Stop", &AudioSource::stop);
  t.op("PlayOneShot", &AudioSource::playOneShot);
}

}  // namespace hh
