// The garage on the shipped main menu, through the real frame loop: the "$" balance buys a truck
// paint and a horse colour, what it does not cover is not sold, what was bought is chosen again
// for nothing, and the choice shows on the truck and the horse in a level; an edited store
// costs nothing and shows the truck as made.

#include <gtest/gtest.h>

#include <string>

#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "physics/PhysicsWorld.h"
#include "rewards/CoinBalance.h"
#include "scene/MeshRenderer.h"
#include "scene/Model.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class GarageTest : public testing::Test {
 protected:
  GarageTest() : engine(makeMemoryPreferences()) {
    Log::drain();
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    engine.prefs().setInt("PP", 1);
  }
  void open(const char* scene) {
    engine.scenes().loadNow(engine.scenes().indexOf(scene));
    test::runFrames(engine, 30, kFrame);
  }
  GameObject& at(const std::string& path) { return *engine.findPath(path); }
  void tap(const std::string& path) {
    ASSERT_TRUE(at(path).getComponent<Button>()->click()) << path;
    test::runFrames(engine, 1, kFrame);
  }
  std::string label(const std::string& path) { return at(path).getComponent<Text>()->text; }
  int key(const char* k) { return engine.prefs().getInt(k); }
  // Whether the renderer's model shows `colour` somewhere (within a hundredth).
  bool shows(const std::string& path, Color colour) {
    const Model* m = at(path).getComponent<MeshRenderer>()->model();
    for (const ModelPart& part : m->parts()) {
      for (const ModelVertex& v : part.vertices) {
        if (std::abs(v.colour.r - colour.r) < 0.01f && std::abs(v.colour.g - colour.g) < 0.01f &&
            std::abs(v.colour.b - colour.b) < 0.01f) {
          return true;
        }
      }
    }
    return false;
  }

  Engine engine;
  PhysicsWorld world{engine};
};

const Color kTruckRed{0.85f, 0.16f, 0.12f, 1}, kBlue{0.16f, 0.38f, 0.85f, 1};
const Color kHorseCoat{0.5f, 0.3f, 0.14f, 1}, kWhiteCoat{0.9f, 0.88f, 0.84f, 1};

TEST_F(GarageTest, TheBalanceBuysWhatItCoversAndTheChoiceShowsInEveryLevel) {
  engine.prefs().setInt("Total_Coins", 200);
  open("MainMenu");
  tap("Canvas/GarageButton");
  ASSERT_TRUE(at("Canvas/Garage").activeInHierarchy());
  EXPECT_EQ(label("Canvas/Garage/Balance"), "$ 200");
  EXPECT_EQ(label("Canvas/Garage/Paint1"), "In use");
  EXPECT_EQ(label("Canvas/Garage/Paint2"), "$ 150");

  tap("Canvas/Garage/Paint2");  // blue, bought
  EXPECT_EQ(key("GaragePaint"), 2);
  EXPECT_EQ(key("GarageSpent"), 150);
  EXPECT_EQ(label("Canvas/Garage/Balance"), "$ 50");
  EXPECT_EQ(label("Canvas/Garage/Paint2"), "In use");
  EXPECT_EQ(label("Canvas/Garage/Paint1"), "Owned");
  EXPECT_EQ(label("Canvas/Garage/Message"), "Bought for $ 150");

  tap("Canvas/Garage/Paint3");  // not covered: nothing sold, nothing chosen
  EXPECT_EQ(label("Canvas/Garage/Message"), "Not enough coins: $ 100 more needed");
  EXPECT_EQ(key("GarageSpent"), 150);
  EXPECT_EQ(key("GaragePaint"), 2);
  EXPECT_EQ(label("Canvas/Garage/Paint3"), "$ 150");

  engine.prefs().setInt("total_coin", 100);  // a reward: the balance is 150
  tap("Canvas/Garage/Horse4");               // the third set, white
  EXPECT_EQ(key("GarageHorse"), 3);
  EXPECT_EQ(CoinBalance::shown(engine.prefs()), 0);
  tap("Canvas/Garage/Paint1");  // owned: chosen for nothing, and back
  tap("Canvas/Garage/Paint2");
  EXPECT_EQ(key("GarageSpent"), 300);
  EXPECT_EQ(key("GaragePaint"), 2);
  EXPECT_EQ(key("Total_Coins"), 200) << "the game's own counters never go down";
  EXPECT_EQ(key("total_coin"), 100);
  tap("Canvas/Garage/Back");
  EXPECT_FALSE(at("Canvas/Garage").activeInHierarchy());

  for (const char* k : {"MHorse", "HLevel"})
    engine.prefs().setInt(k, 1);
  open("Gameplay");
  EXPECT_TRUE(shows("Truck/Body", kBlue));
  EXPECT_FALSE(shows("Truck/Body", kTruckRed));
  EXPECT_TRUE(shows("Modes/HorseMode/LedHorse/Model", kWhiteCoat));
  EXPECT_FALSE(shows("Modes/HorseMode/LedHorse/Model", kHorseCoat));
}

TEST_F(GarageTest, AnEditedStoreShowsTheTruckAsMadeAndNoBalanceBelowNothing) {
  engine.prefs().setInt("GaragePaint", 99);
  engine.prefs().setInt("GarageHorse", -3);
  engine.prefs().setInt("GarageSpent", 1 << 30);
  engine.prefs().setInt("Total_Coins", 40);
  for (const char* k : {"MHorse", "HLevel"})
    engine.prefs().setInt(k, 1);
  open("Gameplay");
  EXPECT_TRUE(shows("Truck/Body", kTruckRed));
  EXPECT_TRUE(shows("Modes/HorseMode/LedHorse/Model", kHorseCoat));
  EXPECT_EQ(CoinBalance::shown(engine.prefs()), 0);
  open("MainMenu");
  tap("Canvas/GarageButton");
  EXPECT_EQ(label("Canvas/Garage/Paint1"), "In use");
  tap("Canvas/Garage/Paint2");
  EXPECT_EQ(key("GaragePaint"), 99) << "nothing bought with no coins";
}

}  // namespace
}  // namespace hh
