/*
 * Handles the main menu's buttons, each with a single scene change, page or panel switch. The
 * handlers share no state except the exit panel: _exit() opens it, no() closes it, and only yes()
 * quits.
 */
#include "flow/MainMenu.h"

#include "ads/AnalyticsGate.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ExternalPage.h"
#include "scene/SceneManager.h"

namespace hh {

void MainMenu::start() {
  // Set once at the start; nothing in this class restores the normal timeout.
  engine().app().setSleepTimeout(Application::kNeverSleep);
}

void MainMenu::onEnable() {
  AnalyticsGate::logEvent("MM_open");
}

void MainMenu::_play() {
  // Opens the scene where a mode and level are chosen, not the game itself.
  engine().scenes().loadScene("LevelSelection");
}

void MainMenu::_exit() {
  setActive(*this, &MainMenu::_exitpannel, true);
}

void MainMenu::no() {
  setActive(*this, &MainMenu::_exitpannel, false);
}

void MainMenu::yes() {
  engine().app().quit();
}
void MainMenu::_rateus() {
  ExternalPage::open("store");
}
void MainMenu::_moregame() {
  ExternalPage::open("developer");
}
void MainMenu::_privacy() {
  ExternalPage::open("privacy");
}
void MainMenu::spinner() {
  // The scene is given by number, as in MoodManager::spinner(), so a change in scene numbering
  // affects both.
  engine().scenes().loadScene(1);
}

void MainMenu::bind(TypeBuilder<MainMenu>& t) {
  t.field("_exitpannel", &MainMenu::_exitpannel);
  t.op("_play", &MainMenu::_play);
  t.op("_exit", &MainMenu::_exit);
  t.op("no", &MainMenu::no);
  t.op("yes", &MainMenu::yes);
  t.op("_rateus", &MainMenu::_rateus);
  t.op("_moregame", &MainMenu::_moregame);
  t.op("_privacy", &MainMenu::_privacy);
  t.op("spinner", &MainMenu::spinner);
}

}  // namespace hh
