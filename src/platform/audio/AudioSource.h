#pragma once
// A sound emitter: one clip by name with pitch, loop and volume, plus one-shots. The audio
// output (windowed build) mixes what is playing; headless runs keep the same state, with every
// clip lasting clipSeconds() of scaled time.

#include <string>

#include "core/Behaviour.h"

namespace hh {

class AudioSource : public Behaviour {
 public:
  std::string clip;
  float pitch = 1;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void stop();
  void playOneShot(const std::string& oneShotClip);
  bool isPlaying() const { return playing_; }
  // The clip of the last one-shot and how many were played, for tests and the driver.
  const std::string& lastOneShot() const { return lastOneShot_; }
  int oneShotCount() const { return oneShots_; }

  // Length of a clip in seconds (the windowed build registers its synthesised clips).
  static float clipSeconds(const std::string& name);
  static void setClipSeconds(const std::string& name, float seconds);

  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void bind(TypeBuilder<AudioSource>& t);

 private:
  bool playing_ = false;
  float playedFor_ = 0;
  std::string lastOneShot_;
  int oneShots_ = 0;
};

}  // namespace hh
