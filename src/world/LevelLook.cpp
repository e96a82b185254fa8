/*
 * Turns a time of day and a weather into values for the scene's sunlight and places the rain over
 * the active view. Names are checked and stored as enum values when set, and onEnable then applies
 * them and gathers the cameras. From there lateUpdate only moves the emitter, and onDisable
 * switches off the light and the rain.
 */
#include "world/LevelLook.h"

#include <array>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "core/TypeRegistry.h"
#include "scene/Camera.h"
#include "scene/ParticleEmitter.h"
#include "scene/Sunlight.h"

namespace hh {
namespace {

// The order must match TimeOfDay, and the next array's must match Weather, because positions are
// cast to and from the enums: "dusk" is entry 2 and so becomes TimeOfDay::Dusk.
constexpr std::array<const char*, 3> kTimes = {"morning", "noon", "dusk"};
constexpr std::array<const char*, 3> kWeathers = {"clear", "overcast", "rain"};

// The match is exact, including case. A miss lists the choices, as in: time must be one of
// "morning", "noon", "dusk", got "night".
template <class E, std::size_t N>
E named(const std::array<const char*, N>& names, const std::string& name, const char* what) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<E>(i);
  }
  std::string list;
  for (const char* n : names)
    list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
  throw FieldError(std::string(what) + " must be one of " + list + ", got \"" + name + "\"");
}

// A t of 0 gives a and 1 gives b. Alpha is not blended but set to 1.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color times(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, 1};
}

// A clear sky at each time of day.
struct Look {
  // Not normalised: the morning vector is 0.95 long.
  Vec3 towardsSun;
  Color sun, ambient, skyTop, horizon;
  float haze;
};
// Indexed by TimeOfDay, so the entries must stay in the enum's order.
constexpr Look kClear[] = {
    // Morning: a low, warm sun in the east, a pale sky with a golden edge.
    {{0.75f, 0.5f, 0.3f},
     {1.0f, 0.9f, 0.74f, 1},
     {0.86f, 0.9f, 1.0f, 1},
     {0.5f, 0.7f, 0.93f, 1},
     {0.95f, 0.87f, 0.74f, 1},
     1.1f},
    // Noon: the sun high, white light, a blue sky.
    {{0.35f, 0.9f, -0.25f},
     {1, 1, 1, 1},
     {1, 1, 1, 1},
     {0.55f, 0.75f, 0.95f, 1},
     {0.73f, 0.85f, 0.97f, 1},
     1.0f},
    // Dusk: the sun low in the west, orange light under a deep blue sky, an orange horizon.
    {{-0.8f, 0.4f, 0.45f},
     {1.0f, 0.6f, 0.36f, 1},
     {0.62f, 0.58f, 0.8f, 1},
     {0.22f, 0.27f, 0.52f, 1},
     {0.96f, 0.6f, 0.42f, 1},
     0.85f},
};

}  // namespace

std::string LevelLook::timeName() const {
  return kTimes[static_cast<std::size_t>(time_)];
}
std::string LevelLook::weatherName() const {
  return kWeathers[static_cast<std::size_t>(weather_)];
}
// Only stores the choice. A look already switched on keeps its light until onEnable runs again.
void LevelLook::setTime(std::string name) {
  time_ = named<TimeOfDay>(kTimes, name, "time");
}
void LevelLook::setWeather(std::string name) {
  weather_ = named<Weather>(kWeathers, name, "weather");
}

void LevelLook::light(TimeOfDay time, Weather weather, Sunlight& l) {
  const Look& look = kClear[static_cast<std::size_t>(time)];
  l.direction = look.towardsSun;
  l.color = look.sun;
  l.ambient = look.ambient;
  l.skyTop = look.skyTop;
  l.horizon = look.horizon;
  l.haze = look.haze;
  l.shadow = 1;
  if (weather == Weather::Clear) return;
  // Clouds: the sun's light mostly gone into a grey sky's, the colours of the hour dulled,
  // soft shadows and a nearer haze; rain darker and nearer still.
  bool rain = weather == Weather::Rain;
  const Color grey{0.62f, 0.65f, 0.7f, 1};
  // Worked from the table's colours, not from those just written to l. Dusk in rain: the sun's
  // green 0.6 is mixed halfway to white as 0.8, then scaled by 0.25 to 0.2.
  l.color = times(mix(look.sun, Color{1, 1, 1, 1}, 0.5f), rain ? 0.25f : 0.4f);
  l.ambient = times(mix(look.ambient, Color{1, 1, 1, 1}, 0.5f), rain ? 0.85f : 1.05f);
  l.skyTop = times(mix(look.skyTop, grey, 0.8f), rain ? 0.72f : 1.0f);
  l.horizon = times(mix(look.horizon, grey, 0.75f), rain ? 0.8f : 1.1f);
  l.haze = look.haze * (rain ? 0.5f : 0.7f);
  l.shadow = rain ? 0.15f : 0.35f;
}

void LevelLook::onEnable() {
  Sunlight* sun = nullptr;
  cameras_.clear();
  engine().forEachObject([&](GameObject& o) {
    if (!sun) sun = o.getComponent<Sunlight>();
    // All cameras are kept, whatever their state, because which one is in use is decided anew each
    // frame. A camera created later is not followed until the next onEnable.
    for (Camera* c : o.getComponents<Camera>())
      cameras_.emplace_back(c);
  });
  sun_ = sun;
  if (!sun) {
    Log::debug("LevelLook: the scene has no Sunlight");
    return;
  }
  // The values are written before the light is switched on, so it does not come on with an earlier
  // look.
  light(time_, weather_, *sun);
  sun->setEnabled(true);
  rain_ = sun->gameObject().getComponent<ParticleEmitter>();
  // Set in both cases, so a dry level also stops an emitter left running.
  if (ParticleEmitter* rain = rain_.get()) rain->emitting = weather_ == Weather::Rain;
}

void LevelLook::onDisable() {
  if (Sunlight* sun = sun_.get()) sun->setEnabled(false);
  if (ParticleEmitter* rain = rain_.get()) rain->emitting = false;
}

void LevelLook::lateUpdate() {
  ParticleEmitter* rain = rain_.get();
  if (!rain || !rain->emitting) return;
  const Camera* seen = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    const Camera* c = ref.get();
    // The highest depth among the active cameras wins, and on a tie the one gathered first stays.
    if (c && c->enabled() && c->gameObject().activeInHierarchy() &&
        (!seen || c->depth > seen->depth))
      seen = c;
  }
  if (!seen) return;
  const Transform& eye = seen->gameObject().transform();
  Vec3 ahead = eye.forward();
  // Flattened but not lengthened again, so the lead shrinks as the camera looks down: level it is
  // 6 units, at 60 degrees down 3, and straight down the rain is directly overhead.
  ahead.y = 0;
  rain->gameObject().transform().setPosition(eye.position() + ahead * 6 + Vec3{0, 9, 0});
}

void LevelLook::bind(TypeBuilder<LevelLook>& t) {
  // Goes through the setters, so an unknown name throws here too.
  t.property("time", &LevelLook::timeName, &LevelLook::setTime);
  t.property("weather", &LevelLook::weatherName, &LevelLook::setWeather);
}

}  // namespace hh
