/*
 * Sets up one numbered level and then steers the camera to the animal being led. `awake` does the
 * setup in one pass and starts a delayed routine that sets `check`; from then on `update` follows
 * whichever animal the shared static `percount` selects. The remaining methods are bound
 * operations that pause, resume or change the scene, and each of them sets the time scale first.
 */
#include "world/GameManager.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelAnimals.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "scene/SceneManager.h"
#include "world/LedAnimalController.h"

namespace hh {

// Statics outlive the scene and are shared by all instances, so `awake` has to reset the progress
// values itself.
int GameManager::count = 0;
int GameManager::totalcount = 0;
int GameManager::percount = 0;

void GameManager::awake() {
  check = false;
  // The time scale is engine-wide, so a value left by an earlier scene would otherwise carry over
  // into this level.
  engine().setTimeScale(1);
  if (GameObject* env = _env.get()) engine().instantiate(*env);
  count = 0;
  percount = 0;
  int levelNo = engine().prefs().getInt(keys::kLeveNo);
  // Outside levels 1 to 10 `totalcount` keeps the value it had before, as nothing else here resets
  // it.
  if (levelNo >= 1 && levelNo <= 10) totalcount = 2;
  Log::debug(std::to_string(levelNo));
  placeOnLevel(levelNo);
  startTimer(levelNo);
  startRoutine(enableFollow());
}

void GameManager::placeOnLevel(int levelNo) {
  GameObject* levels = _levels.get();
  // Level 1 is child 0. The test for at least 1 comes before the cast, since 0 - 1 as an unsigned
  // index would become huge.
  GameObject* level =
      levels && levelNo >= 1 ? levels->child(static_cast<std::size_t>(levelNo - 1)) : nullptr;
  if (!level) {
    Log::debug("GameManager: LeveNo " + std::to_string(levelNo) + " has no level object under " +
               "_levels; no level is set up");
    return;
  }
  level->setActive(true);
  GameObject* start = level->child(0);
  GameObject* player = _player.get();
  if (!start || !player) {
    Log::debug("GameManager: the player or the level's start marker is missing");
    return;
  }
  player->transform().setPosition(start->transform().position());
  player->transform().setRotation(start->transform().rotation());
}

// `Minutes` is assigned after `StartTime`, so the level's value stands over anything that call
// leaves there. Levels outside 1 to 10 get no assignment.
void GameManager::startTimer(int levelNo) {
  with(*this, &GameManager::_time, [levelNo](TimeCounter& timer) {
    timer.StartTime();
    if (levelNo == 1 || levelNo == 2) {
      timer.Minutes = 4;
    } else if (levelNo >= 3 && levelNo <= 10) {
      timer.Minutes = 5;
    }
  });
}

Routine GameManager::enableFollow() {
  co_await WaitSeconds{4};
  check = true;
}

void GameManager::update() {
  if (!_levelanimal) _levelanimal = engine().find("Animals");
  // `awake` sets `percount` to 0, so nothing is followed until other code raises it to 1 or more;
  // entry 0 of the list is not followed from here.
  if (check && percount >= 1 && percount <= 4) followAnimal(percount);
}

// Runs in every update while an animal is selected, so a changed `percount` moves the camera on at
// the next update. Repeating it for the same animal just sets the same target again.
void GameManager::followAnimal(int index) {
  GameObject* holder = _levelanimal.get();
  LevelAnimals* list = holder ? holder->getComponent<LevelAnimals>() : nullptr;
  std::size_t i = static_cast<std::size_t>(index);
  GameObject* animal = list && i < list->_Animals.size() ? list->_Animals[i].get() : nullptr;
  if (!animal) {
    Log::debug("GameManager: no led animal with index " + std::to_string(index));
    return;
  }
  with(*this, &GameManager::_maincam, [animal](FollowCamera& cam) { cam.target = animal; });
  if (LedAnimalController* controller = animal->getComponentInParent<LedAnimalController>()) {
    controller->setEnabled(true);
  } else {
    Log::debug("GameManager: led animal '" + animal->name() + "' has no Human_Controller1");
  }
}

void GameManager::_pause() {
  engine().setTimeScale(0);
  setActive(*this, &GameManager::_pausepannel, true);
}

void GameManager::_resume() {
  engine().setTimeScale(1);
  setActive(*this, &GameManager::_pausepannel, false);
}

void GameManager::_restart() {
  engine().setTimeScale(1);
  engine().scenes().loadScene("Gameplay");
}

// The scale is restored before leaving because `awake`, which also resets it, runs only where a
// GameManager exists.
void GameManager::_home() {
  engine().setTimeScale(1);
  engine().scenes().loadScene("MainMenu");
}

// Loads the same scene as `_restart` and leaves "LeveNo" alone; which level comes up depends on
// the value stored by then.
void GameManager::_Next() {
  engine().setTimeScale(1);
  engine().scenes().loadScene("Gameplay");
}

void GameManager::bind(TypeBuilder<GameManager>& t) {
  t.field("_levels", &GameManager::_levels);
  t.field("_player", &GameManager::_player);
  t.field("_pausepannel", &GameManager::_pausepannel);
  t.field("_levelanimal", &GameManager::_levelanimal);
  t.field("_maincam", &GameManager::_maincam);
  t.field("_env", &GameManager::_env);
  t.field("_time", &GameManager::_time);
  t.field("check", &GameManager::check);
  // Static members have no pointer-to-member, so these three are exposed through small getters.
  t.readonly("count", &GameManager::countValue);
  t.readonly("totalcount", &GameManager::totalcountValue);
  t.readonly("percount", &GameManager::percountValue);
  t.op("_pause", &GameManager::_pause);
  t.op("_resume", &GameManager::_resume);
  t.op("_restart", &GameManager::_restart);
  t.op("_home", &GameManager::_home);
  t.op("_Next", &GameManager::_Next);
}

}  // namespace hh
