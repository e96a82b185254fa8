// The sound switches: the listener hand-over keeps exactly one listener live through every
// opening and closing of a screen, the silencer switches its objects off in order, and the
// click plays over what is already playing.

#include <algorithm>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "platform/EngineFixture.h"
#include "rewards/ClickSound.h"
#include "rewards/ListenerHandOver.h"
#include "rewards/SurroundingsSilencer.h"

namespace hh::test {
namespace {

class SoundSwitchTest : public EngineTest {
 protected:
  // Names of the objects whose listener is heard now (enabled, active in the hierarchy).
  std::vector<std::string> liveListeners() {
    std::vector<std::string> out;
    engine.forEachObject([&out](GameObject& o) {
      for (AudioListener* l : o.getComponents<AudioListener>()) {
        if (l->enabled() && o.activeInHierarchy()) out.push_back(o.name());
      }
    });
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(SoundSwitchTest, TheListenerFollowsTheScreenWhileItIsOpenAndGoesBackAfter) {
  loadText(R"({ "objects": [
    { "name": "Camera", "components": [{ "type": "AudioListener" }] },
    { "name": "Menu", "children": [
      { "name": "Screen", "active": false, "components": [
        { "type": "AudioListener" },
        { "type": "Audio_List_ON_OFF", "Event": "Camera" } ] } ] } ] })");
  GameObject& menu = *engine.findPath("Menu");
  GameObject& screen = *engine.findPath("Menu/Screen");
  EXPECT_EQ(liveListeners(), Names{"Camera"});

  // Each step of opening and closing, through the screen itself and through its parent.
  struct Step {
    GameObject* object;
    bool active;
    Names heard;
  };
  const Step steps[] = {
      {&screen, true, {"Screen"}}, {&screen, false, {"Camera"}}, {&screen, true, {"Screen"}},
      {&menu, false, {"Camera"}},  {&menu, true, {"Screen"}},    {&screen, false, {"Camera"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.object->name() + (s.active ? " on" : " off"));
    s.object->setActive(s.active);
    EXPECT_EQ(liveListeners(), s.heard);
  }
}

TEST_F(SoundSwitchTest, AScreenOpenAtLoadTakesTheListenerAndMissingPartsAreTolerated) {
  loadText(R"({ "objects": [
    { "name": "Camera", "components": [{ "type": "AudioListener" }] },
    { "name": "Screen", "components": [
      { "type": "AudioListener" }, { "type": "Audio_List_ON_OFF", "Event": "Camera" } ] },
    { "name": "Orphan", "components": [
      { "type": "AudioListener" }, { "type": "Audio_List_ON_OFF", "Event": null } ] },
    { "name": "Bare", "active": false, "components": [
      { "type": "Audio_List_ON_OFF", "Event": "Screen" } ] } ] })");
  EXPECT_EQ(liveListeners(), (Names{"Screen", "Orphan"}));

  // A switch without a listener of its own still silences its partner, and gives it back.
  GameObject& bare = *engine.findPath("Bare");
  bare.setActive(true);
  EXPECT_EQ(liveListeners(), Names{"Orphan"});
  bare.setActive(false);
  EXPECT_EQ(liveListeners(), (Names{"Screen", "Orphan"}));
  engine.destroy(*engine.findPath("Camera"));
  frames(1);
  engine.findPath("Screen")->setActive(false);  // its partner is gone: nothing to give back
  EXPECT_EQ(liveListeners(), Names{"Orphan"});
}

TEST_F(SoundSwitchTest, TheSilencerSwitchesItsObjectsOffInArrayOrderEachTimeItOpens) {
  loadText(R"({ "objects": [
    { "name": "Music", "components": [{ "type": "Probe", "label": "music" }] },
    { "name": "Engine", "components": [{ "type": "Probe", "label": "engine" }] },
    { "name": "Birds", "components": [{ "type": "Probe", "label": "birds" }] },
    { "name": "Screen", "active": false, "components": [
      { "type": "soundoff", "Array": ["Birds", null, "Music", "Engine"] } ] },
    { "name": "Empty", "active": false, "components": [{ "type": "soundoff", "Array": [] }] } ] })");
  drainJournal();

  engine.findPath("Empty")->setActive(true);
  EXPECT_TRUE(drainJournal().empty());

  engine.findPath("Screen")->setActive(true);
  EXPECT_EQ(drainJournal(), (Names{"birds:disable", "music:disable", "engine:disable"}));

  // Switched back on by someone else, they go off again when the screen next opens.
  engine.findPath("Screen")->setActive(false);
  engine.findPath("Music")->setActive(true);
  engine.findPath("Screen")->setActive(true);
  EXPECT_FALSE(engine.findPath("Music")->activeSelf());
}

// Fault mended: the click became the source's clip, so the looping menu music stopped and the
// click looped in its place.
TEST_F(SoundSwitchTest, TheClickPlaysOnceOverWhatIsPlaying) {
  loadText(R"({ "objects": [
    { "name": "UI", "components": [
      { "type": "AudioSource", "clip": "menu_theme", "loop": true },
      { "type": "soundmanager", "_audiosource": "UI", "_btnsound": "click" } ] },
    { "name": "Lost", "components": [{ "type": "soundmanager", "_btnsound": "click" }] } ] })");
  auto& source = *engine.findPath("UI")->getComponent<AudioSource>();
  source.play();
  engine.findPath("UI")->getComponent<ClickSound>()->btnclicksound();
  engine.findPath("UI")->getComponent<ClickSound>()->btnclicksound();
  EXPECT_EQ(source.clip, "menu_theme");
  EXPECT_TRUE(source.loop);
  EXPECT_EQ(source.lastOneShot(), "click");
  EXPECT_EQ(source.oneShotCount(), 2);
  frames(600);  // ten seconds later the music still plays
  EXPECT_TRUE(source.isPlaying());

  Log::drain();
  engine.findPath("Lost")->getComponent<ClickSound>()->btnclicksound();
  EXPECT_EQ(Log::drain().size(), 1u);  // one line naming the missing source
}

}  // namespace
}  // namespace hh::test
