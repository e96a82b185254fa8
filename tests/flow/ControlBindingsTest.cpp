// The controls of play and their bindings: the rules of a binding (no key on two controls, a
// swap that says what it moved), the store (a damaged entry reads as its default with one error
// line), and the whole game played headless through the controls screen: a rebound key drives
// the truck and the old one does not, also after a restart, and the HUD names it.

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/TempDir.h"
#include "core/ControlBindings.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Preferences.h"
#include "kits/Joystick.h"
#include "kits/TruckController.h"
#include "scene/Translations.h"

namespace hh {
namespace {

using nlohmann::json;
using Kind = ControlBindings::Kind;

// Every key and pad button in use, once each.
void expectNoKeyTwice(const ControlBindings& b) {
  for (Kind kind : {Kind::Key, Kind::Pad}) {
    std::set<std::string> seen;
    for (std::size_t c = 0; c < kControlCount; ++c) {
      for (std::size_t s = 0; s < ControlBindings::kSlots; ++s) {
        const std::string& name = b.slot(kind, static_cast<Control>(c), s);
        if (!name.empty()) {
          EXPECT_TRUE(seen.insert(name).second) << name << " is on two slots";
        }
      }
    }
  }
}

TEST(ControlBindings, AKeyInUseSwapsAndNoKeyEverWorksTwoControls) {
  struct Case {
    Kind kind;
    Control control;
    std::size_t slot;
    const char* name;
    // what the slot that held `name` holds afterwards, or nullptr when no slot held it
    const char* otherGets;
    Control other;
  };
  const Case cases[] = {
      {Kind::Key, Control::Forward, 0, "I", nullptr, Control::Forward},
      {Kind::Key, Control::Forward, 0, "S", "W", Control::Back},      // Back takes Forward's W
      {Kind::Key, Control::Action, 1, "R", "", Control::Rescue},      // Rescue is left with none
      {Kind::Key, Control::Left, 1, "Left", nullptr, Control::Left},  // its own: nothing moves
      {Kind::Pad, Control::Rescue, 0, "a", "y", Control::Action},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlBindings b;
    std::string before = b.slot(c.kind, c.control, c.slot);
    std::optional<ControlBindings::Swap> swap = b.assign(c.kind, c.control, c.slot, c.name);
    EXPECT_EQ(b.slot(c.kind, c.control, c.slot), c.name);
    EXPECT_EQ(b.controlOf(c.kind, c.name), c.control);
    if (c.otherGets) {
      ASSERT_TRUE(swap);
      EXPECT_EQ(swap->control, c.other);
      EXPECT_EQ(b.slot(c.kind, swap->control, swap->slot), c.otherGets);
    } else if (swap) {
      EXPECT_EQ(swap->control, c.control) << "only the slot itself held it";
    }
    expectNoKeyTwice(b);
  }
  // What is no key (or no pad button) is refused and changes nothing.
  ControlBindings b;
  for (const char* wrong : {"F13", "", "dpup"})
    EXPECT_FALSE(b.assign(Kind::Key, Control::Forward, 0, wrong));
  EXPECT_FALSE(b.assign(Kind::Pad, Control::Forward, 0, "W"));
  EXPECT_EQ(b, ControlBindings{});
}

TEST(ControlBindings, ADamagedBindingInTheStoreReadsAsItsDefaultWithOneLine) {
  struct Case {
    const char* key;
    const char* stored;
    Kind kind;
    Control control;
    std::size_t slot;
    const char* reads;
  };
  const Case cases[] = {
      {"KeyForward", "Nonsense", Kind::Key, Control::Forward, 0, "W"},
      {"PadRescue", "trigger", Kind::Pad, Control::Rescue, 0, "y"},
      // A key an earlier slot holds already: its default, if that is free.
      {"KeyBack", "W", Kind::Key, Control::Back, 0, "S"},
      // ... and empty when that is taken too (by the stored Forward).
      {"KeyRun", "Up", Kind::Key, Control::Run, 0, "LeftShift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto prefs = makeMemoryPreferences();
    prefs->setString(c.key, c.stored);
    Log::drain();
    ControlBindings b = ControlBindings::read(*prefs);
    EXPECT_EQ(b.slot(c.kind, c.control, c.slot), c.reads);
    std::vector<LogLine> lines = Log::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find(c.key), std::string::npos) << lines[0].text;
    expectNoKeyTwice(b);
  }
  // A saved set reads back as it was, and an empty slot stays empty.
  auto prefs = makeMemoryPreferences();
  ControlBindings mine;
  mine.assign(Kind::Key, Control::Rescue, 1, "Space");
  ASSERT_EQ(mine.write(*prefs), std::nullopt);
  Log::drain();
  EXPECT_EQ(ControlBindings::read(*prefs), mine);
  EXPECT_TRUE(Log::drain().empty());
  EXPECT_EQ(mine.slot(Kind::Key, Control::Action, 0), "");
}

class ControlsPlayed : public testing::Test {
 protected:
  void TearDown() override { stop(); }
  void start() {
    Options options;
    options.gameData = HH_GAME_DATA_DIR;
    app_ = std::make_unique<GameApp>(options, saves_.path());
    driver_ = std::make_unique<HeadlessDriver>(*app_, 1.0 / 60);
  }
  void stop() {
    driver_.reset();
    app_.reset();
  }
  json ask(const std::string& line) {
    std::istringstream in(line + "\n");
    std::ostringstream out;
    EXPECT_EQ(0, driver_->run(in, out));
    json answer = json::parse(out.str(), nullptr, false);
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << out.str();
    return answer;
  }
  std::string text(const std::string& path) {
    return ask(R"({"cmd":"get","path":")" + path +
               R"(","component":"Text","field":"text"})")["value"];
  }
  // The screen's line as a player reads it in `code`, as the window draws it.
  std::string readIn(const std::string& code, const std::string& line) {
    Translations& texts = Translations::global();
    texts.load(HH_GAME_DATA_DIR);
    texts.choose(code);
    std::string shown = texts.lookup(line);
    texts.choose("en");
    return shown;
  }
  // Horse level 2 from its start: how far north the truck gets in 2 s with `key` held.
  float driven(const std::string& key) {
    ask(R"({"cmd":"prefs","set":{"MHorse":1,"HLevel":2,"HUnlockLevels":2}})");
    ask(R"({"cmd":"load","scene":"Gameplay"})");
    ask(R"({"cmd":"until","path":"Canvas/LevelLoading","active":false})");
    ask(R"({"cmd":"wait","seconds":0.5})");
    float z0 = ask(R"({"cmd":"get","path":"Truck"})")["position"][2];
    ask(R"({"cmd":"key","key":")" + key + R"(","hold":true})");
    ask(R"({"cmd":"wait","seconds":2})");
    ask(R"({"cmd":"key","key":")" + key + R"(","hold":false})");
    float z1 = ask(R"({"cmd":"get","path":"Truck"})")["position"][2];
    return z1 - z0;
  }

  // The main menu's settings, then their controls screen.
  void openControls() {
    ask(R"({"cmd":"boot"})");
    ask(R"({"cmd":"load","scene":"MainMenu"})");
    ask(R"({"cmd":"click","path":"Canvas/Settings"})");
    ask(R"({"cmd":"click","path":"Canvas/SettingsScreen/ControlsButton"})");
  }

  TempDir saves_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<HeadlessDriver> driver_;
};

constexpr const char* kControls = "Canvas/SettingsScreen/ControlsScreen";

TEST_F(ControlsPlayed, AReboundKeyDrivesAndTheOldOneDoesNotAlsoAfterARestart) {
  start();
  openControls();
  std::string cell = std::string(kControls) + "/ForwardKey1";
  ask(R"({"cmd":"step"})");
  EXPECT_EQ(text(cell), "W");
  ask(R"({"cmd":"click","path":")" + cell + R"("})");
  ask(R"({"cmd":"step"})");
  EXPECT_EQ(text(cell), "...");
  EXPECT_EQ(text(std::string(kControls) + "/Status"), "Press a key for Forward");
  EXPECT_EQ(readIn("de", text(std::string(kControls) + "/Status")),
            "Drücke eine Taste für Vorwärts");
  ask(R"({"cmd":"key","key":"I"})");
  ask(R"({"cmd":"step","frames":2})");
  EXPECT_EQ(text(cell), "I");
  EXPECT_EQ(text(std::string(kControls) + "/Status"), "Forward: I");
  EXPECT_EQ(readIn("fr", text(std::string(kControls) + "/Status")), "Avancer : I");
  // The key the capture took did nothing else: the screen is still open.
  EXPECT_TRUE(
      ask(R"({"cmd":"get","path":")" + std::string(kControls) + R"("})")["activeInHierarchy"]);

  // The HUD names the keys in use.
  ask(R"({"cmd":"click","path":")" + std::string(kControls) + R"(/RescueKey1"})");
  ask(R"({"cmd":"key","key":"K"})");
  ask(R"({"cmd":"step","frames":2})");

  EXPECT_LT(driven("W"), 0.1f) << "W drives no more";
  EXPECT_EQ(text("Canvas/HUD/Controls/Drive/Rescue"), "Rescue (K)");
  EXPECT_GT(driven("I"), 1.0f) << "I drives";

  stop();
  start();
  ask(R"({"cmd":"boot"})");
  EXPECT_LT(driven("W"), 0.1f);
  EXPECT_GT(driven("I"), 1.0f) << "the binding was saved";
}

TEST_F(ControlsPlayed, AKeyAnotherControlHoldsIsSwappedAndTheResetBringsTheDefaultsBack) {
  start();
  openControls();
  ask(R"({"cmd":"click","path":")" + std::string(kControls) + R"(/ForwardKey1"})");
  ask(R"({"cmd":"key","key":"S"})");
  ask(R"({"cmd":"step","frames":2})");
  EXPECT_EQ(text(std::string(kControls) + "/Status"), "Forward: S; Back now has W");
  EXPECT_EQ(readIn("de", text(std::string(kControls) + "/Status")),
            "Vorwärts: S; Zurück hat jetzt W");
  EXPECT_EQ(text(std::string(kControls) + "/BackKey1"), "W");
  json stored = ask(R"({"cmd":"prefs","get":["KeyForward","KeyBack"]})")["values"];
  EXPECT_EQ(stored["KeyForward"], "S");
  EXPECT_EQ(stored["KeyBack"], "W");

  // Waiting for a key that never comes changes nothing.
  ask(R"({"cmd":"click","path":")" + std::string(kControls) + R"(/RescueKey1"})");
  ask(R"({"cmd":"wait","seconds":6})");
  EXPECT_EQ(text(std::string(kControls) + "/Status"), "Nothing pressed; nothing changed");
  EXPECT_EQ(text(std::string(kControls) + "/RescueKey1"), "R");

  ask(R"({"cmd":"click","path":")" + std::string(kControls) + R"(/Reset"})");
  ask(R"({"cmd":"step"})");
  EXPECT_EQ(text(std::string(kControls) + "/ForwardKey1"), "W");
  EXPECT_EQ(text(std::string(kControls) + "/BackKey1"), "S");
  EXPECT_EQ(ask(R"({"cmd":"prefs","get":["KeyForward"]})")["values"]["KeyForward"], "W");
}

// The truck steers by its two buttons, or, as the settings choose, by a stick that only steers.
TEST_F(ControlsPlayed, TheTruckSteersByItsButtonsOrByAStickAsChosen) {
  start();
  ask(R"({"cmd":"boot"})");
  const std::string drive = "Canvas/HUD/Controls/Drive";
  for (bool stick : {false, true}) {
    SCOPED_TRACE(stick ? "stick" : "buttons");
    ask(std::string(R"({"cmd":"prefs","set":{"Steering":)") + (stick ? "1" : "0") +
        R"(,"MHorse":1,"HLevel":2,"HUnlockLevels":2}})");
    ask(R"({"cmd":"load","scene":"Gameplay"})");
    ask(R"({"cmd":"until","path":"Canvas/LevelLoading","active":false})");
    Engine& engine = app_->engine();
    EXPECT_EQ(engine.findPath(drive + "/Stick")->activeInHierarchy(), stick);
    EXPECT_EQ(engine.findPath(drive + "/Left")->activeInHierarchy(), !stick);
    EXPECT_EQ(engine.findPath(drive + "/Right")->activeInHierarchy(), !stick);
    if (!stick) continue;
    engine.findPath(drive + "/Stick")->getComponent<Joystick>()->drag(200, 200);
    ask(R"({"cmd":"step","frames":5})");
    auto* truck = engine.findPath("Truck")->getComponent<TruckController>();
    EXPECT_GT(truck->steering(), 0.6f) << "pushed up and to the right: it steers right";
    EXPECT_EQ(truck->throttle(), 0) << "and does not drive";
  }
}

}  // namespace
}  // namespace hh
