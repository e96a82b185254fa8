// Coin pick-ups from the game's own coin prefab: who collects, what the coin shows afterwards,
// that every coin counts once, and that only "Total_Coins" moves. Also the coin arithmetic the
// three coin counters share, and the "$" balance made of them.

#include <climits>

#include "audio/AudioSource.h"
#include "platform/PhysicsFixture.h"
#include "rewards/Coin.h"
#include "rewards/CoinBalance.h"
#include "rewards/CoinCount.h"
#include "rewards/CoinPart.h"
#include "scene/MeshRenderer.h"
#include "ui/Text.h"

namespace hh::test {
namespace {

class CoinTest : public PhysicsTest {
 protected:
  CoinTest() {
    engine.scenes().setDataDir(HH_GAME_DATA_DIR);
    label = &engine.createObject("CoinLabel").addComponent<Text>();
  }

  GameObject& coinAt(Vec3 at) {
    GameObject& c = engine.scenes().instantiatePrefab("Coin");
    c.transform().setPosition(at);
    c.getComponent<Coin>()->Coins = label;
    return c;
  }
  // A kinematic body with one 1 m box per x offset, all tagged `tag`, moving along +x.
  GameObject& mover(const std::string& tag, std::vector<float> offsets, Vec3 at) {
    GameObject& root = engine.createObject("Mover");
    root.transform().setPosition(at);
    for (float x : offsets) {
      GameObject& part = box("Part", {at.x + x, at.y, at.z}, {1, 1, 1}, false, &root);
      part.setTag(tag);
    }
    auto& rb = root.addComponent<Rigidbody>();
    rb.setKinematic(true);
    rb.useGravity = false;
    return root;
  }
  void driveTo(GameObject& m, float x) {
    Vec3 p = m.transform().position();
    while (p.x < x) {
      p.x += 0.1f;
      m.transform().setPosition(p);
      steps(1);
    }
  }
  int total() { return engine.prefs().getInt("Total_Coins"); }

  Text* label = nullptr;
};

TEST_F(CoinTest, OnlyTheTruckAndLedAnimalsCollect) {
  struct Case {
    const char* tag;
    bool collects;
  };
  const Case cases[] = {
      {"Player", true},   {"animal", true},  {"Untagged", false},
      {"animal1", false}, {"player", false}, {"traffic", false},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    z += 10;  // every case on its own lane
    int before = total();
    GameObject& coin = coinAt({0, 0, z});
    GameObject& m = mover(c.tag, {0}, {-3, 0, z});
    driveTo(m, 3);
    EXPECT_EQ(total(), before + (c.collects ? 1 : 0));
    EXPECT_EQ(coin.getComponent<BoxCollider>()->enabled(), !c.collects);
    EXPECT_EQ(coin.child(0)->activeSelf(), !c.collects);  // the model
    EXPECT_EQ(coin.child(1)->activeSelf(), c.collects);   // the sparkle
    EXPECT_EQ(coin.getComponent<AudioSource>()->isPlaying(), c.collects);
  }
  EXPECT_EQ(label->text, "2");
}

TEST_F(CoinTest, TheLabelShowsTheTotalFromTheFirstFrame) {
  engine.prefs().setInt("Total_Coins", 41);
  coinAt({0, 0, 0});
  EXPECT_EQ(label->text, "");
  steps(1);
  EXPECT_EQ(label->text, "41") << "not a blank counter until the first pick-up";
}

TEST_F(CoinTest, ACoinCountsOnceWhateverTouchesItAgain) {
  engine.prefs().setInt("TotalCoins", 7);
  engine.prefs().setInt("total_coin", 9);
  GameObject& first = coinAt({0, 0, 0});
  coinAt({4, 0, 0});
  coinAt({8, 0, 0});
  // A long truck of two boxes, each tagged as the truck.
  GameObject& truck = mover("Player", {0, 0.4f}, {-3, 0, 0});
  driveTo(truck, 12);
  EXPECT_EQ(total(), 3);
  EXPECT_EQ(label->text, "3");

  // Back through the coins, and an animal over the first one: nothing more.
  truck.transform().setPosition({-3, 0, 0});
  driveTo(truck, 12);
  GameObject& horse = mover("animal", {0}, {-2, 0, 0});
  driveTo(horse, 2);
  first.getComponent<Coin>()->onTriggerEnter(*horse.child(0)->getComponent<BoxCollider>());
  EXPECT_EQ(total(), 3);
  EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 7);
  EXPECT_EQ(engine.prefs().getInt("total_coin"), 9);
}

TEST_F(CoinTest, CoinPartHidesItsEffectAndIsReachable) {
  loadText(R"({ "objects": [
    { "name": "Coins", "components": [{ "type": "CoinPart", "Par": "Coins/Sparkle" }],
      "children": [{ "name": "Sparkle" }] } ] })");
  EXPECT_FALSE(engine.findPath("Coins/Sparkle")->activeSelf());
  ASSERT_TRUE(CoinPart::insT);
  EXPECT_EQ(&CoinPart::insT.get()->gameObject(), engine.findPath("Coins"));
  engine.destroy(*engine.findPath("Coins"));
  frames(1);
  EXPECT_FALSE(CoinPart::insT);
}

TEST(CoinCountTest, CountersGrowWithoutWrapping) {
  struct Case {
    int count, plus, sum;
  };
  const Case cases[] = {
      {0, 1, 1},
      {41, 100, 141},
      {INT_MAX - 50, 100, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {-5, 1, -4},  // stored values are trusted as they are
      {INT_MIN, -1, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(CoinCount::plus(c.count, c.plus), c.sum);
  }
}

// The "$" balance is every coin the game granted: picked up, idle rewards and the screens' own
// rewards. Granting and doubling go into "total_coin" and leave the other two counters alone.
TEST(CoinBalanceTest, TheBalanceSumsTheCountersAndRewardsRaiseIt) {
  struct Case {
    int pickedUp, idle, screen;
    int shown, afterGrant100, afterDoubling;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 100, 200},  // nothing yet: doubling the video's 100 gives 200
      {3, 100, 0, 103, 203, 406},
      {2, 0, 25, 27, 127, 254},
      {INT_MAX - 10, 5, 10, INT_MAX, INT_MAX, INT_MAX},  // held at the largest stored value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto prefs = makeMemoryPreferences();
    prefs->setInt("Total_Coins", c.pickedUp);
    prefs->setInt("TotalCoins", c.idle);
    prefs->setInt("total_coin", c.screen);
    EXPECT_EQ(CoinBalance::shown(*prefs), c.shown);
    EXPECT_EQ(CoinBalance::grant(*prefs, 100), c.afterGrant100);
    EXPECT_EQ(CoinBalance::doubleUp(*prefs), c.afterDoubling);
    EXPECT_EQ(CoinBalance::shown(*prefs), c.afterDoubling);
    EXPECT_EQ(prefs->getInt("Total_Coins"), c.pickedUp);
    EXPECT_EQ(prefs->getInt("TotalCoins"), c.idle);
  }
  auto empty = makeMemoryPreferences();
  EXPECT_EQ(CoinBalance::doubleUp(*empty), 0);  // a balance of 0 stays 0 when doubled
  EXPECT_EQ(empty->getInt("total_coin"), 0);
}

}  // namespace
}  // namespace hh::test
