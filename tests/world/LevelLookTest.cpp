// A level's time of day and weather: the look's names checked at load, the scene's sunlight lit
// for the level while it is on and off after it, the rain falling round whichever camera the
// scene is seen from, and every shipped level with a look of its own.

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <set>

#include "WorldFixture.h"
#include "scene/Camera.h"
#include "scene/JsonText.h"
#include "scene/ParticleEmitter.h"
#include "scene/Sunlight.h"
#include "world/LevelLook.h"

namespace hh::test {
namespace {

namespace fs = std::filesystem;
using Time = LevelLook::TimeOfDay;
using Weather = LevelLook::Weather;

std::string lookScene(const std::string& look) {
  return R"({ "objects": [
  { "name": "Weather", "components": [
      { "type": "Sunlight", "enabled": false },
      { "type": "ParticleEmitter", "rate": 200, "lifetime": 1, "speed": 10, "direction": [0, -1, 0], "radius": 5, "maxParticles": 300 } ] },
  { "name": "Near", "position": [10, 2, -5], "components": [ { "type": "Camera" } ] },
  { "name": "Far", "active": false, "position": [-60, 30, 80], "components": [ { "type": "Camera", "depth": 2 } ] },
  { "name": "Level", "active": false, "components": [ )" +
         look + R"( ] }
] })";
}

float brightness(Color c) {
  return c.r + c.g + c.b;
}

class LevelLookTest : public WorldTest {
 protected:
  LevelLookTest() { drawFrames(engine); }  // the rain is only for the picture
  Sunlight& sun() { return get<Sunlight>("Weather"); }
  ParticleEmitter& rain() { return get<ParticleEmitter>("Weather"); }
  float fromCamera(const char* camera) {
    Vec3 d = at("Weather").transform().position() - at(camera).transform().position();
    return std::hypot(d.x, d.z);
  }
};

TEST_F(LevelLookTest, ANameThatIsNoTimeOrWeatherFailsTheLoad) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "LevelLook", "time": "midnight"})",
       R"(time must be one of "morning", "noon", "dusk", got "midnight")"},
      {R"({"type": "LevelLook", "weather": "snow"})",
       R"(weather must be one of "clear", "overcast", "rain", got "snow")"},
      {R"({"type": "LevelLook", "time": 3})", "time"},
  };
  for (const auto& [look, message] : cases) {
    SCOPED_TRACE(look);
    try {
      load(lookScene(look));
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(message));
      EXPECT_THAT(e.what(), testing::HasSubstr("test.json:"));
    }
    engine.clearScene();
  }
}

// Rain at dusk: while the level is on, the sunlight is on with that look and the rain falls
// round the camera in view, following it when another takes over; after the level, neither.
TEST_F(LevelLookTest, TheLevelLightsTheSceneAndRainsRoundTheCameraWhileItIsOn) {
  load(lookScene(R"({"type": "LevelLook", "time": "dusk", "weather": "rain"})"));
  steps(5);
  EXPECT_FALSE(sun().enabled()) << "no level, no look";
  EXPECT_FALSE(rain().emitting);
  at("Level").setActive(true);
  steps(30);
  Sunlight expected;
  LevelLook::light(Time::Dusk, Weather::Rain, expected);
  EXPECT_TRUE(sun().enabled());
  EXPECT_FLOAT_EQ(sun().haze, expected.haze);
  EXPECT_FLOAT_EQ(sun().color.r, expected.color.r);
  EXPECT_FLOAT_EQ(sun().direction.x, expected.direction.x);
  EXPECT_TRUE(rain().emitting);
  EXPECT_FALSE(rain().particles().empty());
  EXPECT_LT(fromCamera("Near"), 8);
  EXPECT_GT(at("Weather").transform().position().y, at("Near").transform().position().y + 5)
      << "it falls from above";
  at("Far").setActive(true);
  steps(2);
  EXPECT_LT(fromCamera("Far"), 8) << "the camera with the higher depth is the one in view";
  at("Level").setActive(false);
  steps(2);
  EXPECT_FALSE(sun().enabled());
  EXPECT_FALSE(rain().emitting);
}

TEST_F(LevelLookTest, ADryLevelLetsNoRainFall) {
  load(lookScene(R"({"type": "LevelLook", "time": "morning", "weather": "overcast"})"));
  at("Level").setActive(true);
  steps(30);
  EXPECT_TRUE(sun().enabled());
  EXPECT_FALSE(rain().emitting);
  EXPECT_TRUE(rain().particles().empty());
}

// At every hour clouds dim the sun and the shadows and bring the haze nearer, and rain more so
// (under a darker sky than the clouds');
// the dusk sky glows at its horizon; a clear noon is the light a scene has without a look.
TEST(LevelLookTable, CloudsAndRainDarkenEveryHourAndNoonIsTheSceneDefault) {
  for (Time time : {Time::Morning, Time::Noon, Time::Dusk}) {
    Sunlight clear, overcast, rain;
    LevelLook::light(time, Weather::Clear, clear);
    LevelLook::light(time, Weather::Overcast, overcast);
    LevelLook::light(time, Weather::Rain, rain);
    for (auto [lighter, darker] : {std::pair{&clear, &overcast}, std::pair{&overcast, &rain}}) {
      EXPECT_GT(brightness(lighter->color), brightness(darker->color));
      EXPECT_GT(lighter->shadow, darker->shadow);
      EXPECT_GT(lighter->haze, darker->haze);
    }
    EXPECT_GT(brightness(overcast.skyTop), brightness(rain.skyTop));
    EXPECT_GT(clear.towardsSun().y, 0.3f) << "the sun stands over the horizon";
  }
  Sunlight dusk, noon, plain;
  LevelLook::light(Time::Dusk, Weather::Clear, dusk);
  EXPECT_GT(dusk.horizon.r, dusk.skyTop.r + 0.4f);
  EXPECT_LT(dusk.towardsSun().y, 0.5f) << "a low sun";
  LevelLook::light(Time::Noon, Weather::Clear, noon);
  for (auto [a, b] : {std::pair{noon.color, plain.color}, std::pair{noon.skyTop, plain.skyTop},
                      std::pair{noon.horizon, plain.horizon}}) {
    EXPECT_FLOAT_EQ(a.r, b.r);
    EXPECT_FLOAT_EQ(a.b, b.b);
  }
  EXPECT_FLOAT_EQ(noon.direction.y, plain.direction.y);
}

// Each shipped level object ends with its one look; the looks vary within every mode, and the
// game has every hour and both kinds of bad weather.
TEST(ShippedLevelLooks, EveryLevelHasOneAndEveryModeVariesThem) {
  std::set<std::string> times, weathers;
  std::map<std::string, std::set<std::string>> looksOfMode;
  int levels = 0;
  for (const auto& entry : fs::recursive_directory_iterator(HH_GAME_DATA_DIR "/levels")) {
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "levels")
      continue;
    SCOPED_TRACE(entry.path().string());
    ++levels;
    const JsonDocument file = readJsonFile(entry.path().string());
    const nlohmann::json& level = file.root["objects"][0];
    const nlohmann::json& components = level["components"];
    ASSERT_TRUE(components.is_array());
    int looks = 0;
    for (const auto& c : components)
      looks += c.value("type", "") == "LevelLook";
    EXPECT_EQ(looks, 1);
    const nlohmann::json& look = components.back();
    ASSERT_EQ(look.value("type", ""), "LevelLook") << "the level's last component";
    std::string time = look.value("time", "noon"), weather = look.value("weather", "clear");
    times.insert(time);
    weathers.insert(weather);
    looksOfMode[entry.path().parent_path().filename().string()].insert(time + " " + weather);
  }
  EXPECT_EQ(levels, 31);
  EXPECT_EQ(times, (std::set<std::string>{"dusk", "morning", "noon"}));
  EXPECT_EQ(weathers, (std::set<std::string>{"clear", "overcast", "rain"}));
  EXPECT_EQ(looksOfMode.size(), 6u);
  for (const auto& [mode, looks] : looksOfMode)
    EXPECT_GE(looks.size(), 3u) << mode;
}

}  // namespace
}  // namespace hh::test
