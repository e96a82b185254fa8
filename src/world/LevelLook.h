#pragma once
// The time of day and the weather a level is played in: `time` is "morning", "noon" or "dusk",
// `weather` "clear", "overcast" or "rain" (any other name is a load error). While its level is
// on, it lights the scene's Sunlight (the first in the scene, switched on for the level and off
// after it) with the sun, sky and haze of that look, and in rain it lets the rain fall round
// whichever camera the scene is seen from: the ParticleEmitter beside that Sunlight, kept
// above and ahead of the camera, emits only while it rains.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Camera;
class ParticleEmitter;
class Sunlight;

class LevelLook : public Behaviour {
 public:
  enum class TimeOfDay { Morning, Noon, Dusk };
  enum class Weather { Clear, Overcast, Rain };

  TimeOfDay timeOfDay() const { return time_; }
  Weather weather() const { return weather_; }
  std::string timeName() const;
  std::string weatherName() const;
  // Throw FieldError on a name that is no time of day or no weather.
  void setTime(std::string name);
  void setWeather(std::string name);

  // The sun, sky and haze of a look, written into `light`.
  static void light(TimeOfDay time, Weather weather, Sunlight& light);

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  static void bind(TypeBuilder<LevelLook>& t);

 private:
  TimeOfDay time_ = TimeOfDay::Noon;
  Weather weather_ = Weather::Clear;
  Ref<Sunlight> sun_;
  Ref<ParticleEmitter> rain_;
  std::vector<Ref<Camera>> cameras_;
};

}  // namespace hh
