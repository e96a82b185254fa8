/*
 * Sets up the chosen level when the scene wakes, then points the camera and a controller at the
 * animal being led. awake() places the player, starts the timer and launches a 4-second routine;
 * once that sets check, update() calls followAnimal() each frame while percount is 1 to 4. The
 * timer, camera and controller are reached by type name through the registry, so a missing one
 * costs a debug line and the rest goes on. The button methods set the time scale and load scenes.
 */
#include "flow/GameManager.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/LevelAnimals.h"
#include "flow/ProgressKeys.h"
#include "scene/SceneManager.h"

namespace hh {

// Static values outlive a scene load. awake() clears count and percount, but totalcount keeps its
// old value when the level number is outside 1 to 10.
int GameManager::count = 0;
int GameManager::totalcount = 0;
int GameManager::percount = 0;

namespace {
// The component of the named registered type on `o`, or nullptr (with a debug line).
Component* componentNamed(GameObject* o, const char* typeName, const char* purpose) {
  const TypeInfo* type = TypeRegistry::global().find(typeName);
  Component* c = o && type ? o->getComponent(*type) : nullptr;
  if (!c) Log::debug(std::string("GameManager: no ") + typeName + " for " + purpose);
  return c;
}

// Runs a bound operation by name with a null argument; an unknown name is logged and skipped.
void callOp(Component& c, const char* op) {
  if (const OpInfo* info = c.type().op(op)) {
    info->invoke(c, nullptr);
  } else {
    Log::debug(c.type().name + " has no operation '" + op + "'");
  }
}

void setField(Component& c, const char* field, const nlohmann::json& value, GameObject* target) {
  const FieldInfo* info = c.type().field(field);
  if (!info || !info->set) {
    Log::debug(c.type().name + " has no writable field '" + field + "'");
    return;
  }
  FieldContext ctx;
  // The resolver ignores the JSON it is given and returns target. followAnimal() can therefore
  // hand over the animal itself, with its path as the value; plain numbers pass a null target.
  ctx.resolve = [target](const nlohmann::json&) { return target; };
  info->set(c, value, ctx);
}
}  // namespace

void GameManager::awake() {
  // check is a bound field, so the scene may have set it; following must still wait for
  // enableFollow().
  check = false;
  engine().setTimeScale(1);
  if (GameObject* env = _env.get()) engine().instantiate(*env);
  count = 0;
  percount = 0;
  int levelNo = engine().prefs().getInt(keys::kLeveNo);
  if (levelNo >= 1 && levelNo <= 10) totalcount = 2;
  Log::debug(std::to_string(levelNo));
  placeOnLevel(levelNo);
  startTimer(levelNo);
  startRoutine(enableFollow());
}

void GameManager::placeOnLevel(int levelNo) {
  GameObject* levels = _levels.get();
  // Levels count from 1 and children from 0, so level 3 is child 2. Testing levelNo >= 1 first
  // matters because 0 - 1 would become a huge std::size_t.
  GameObject* level =
      levels && levelNo >= 1 ? levels->child(static_cast<std::size_t>(levelNo - 1)) : nullptr;
  if (!level) {
    Log::debug("GameManager: LeveNo " + std::to_string(levelNo) + " has no level object under " +
               "_levels; no level is set up");
    return;
  }
  level->setActive(true);
  // The level's first child serves as the start marker, so the order of the children in the scene
  // matters. The level stays active even if the marker or the player is missing.
  GameObject* start = level->child(0);
  GameObject* player = _player.get();
  if (!start || !player) {
    Log::debug("GameManager: the player or the level's start marker is missing");
    return;
  }
  player->transform().setPosition(start->transform().position());
  player->transform().setRotation(start->transform().rotation());
}

void GameManager::startTimer(int levelNo) {
  Component* timer = componentNamed(_time.get(), "TimeCounter", "the level time");
  if (!timer) return;
  callOp(*timer, "StartTime");
  // Levels 1 and 2 get 4 minutes and levels 3 to 10 get 5; other numbers leave the timer's own
  // Minutes.
  if (levelNo == 1 || levelNo == 2) {
    setField(*timer, "Minutes", 4.0, nullptr);
  } else if (levelNo >= 3 && levelNo <= 10) {
    setField(*timer, "Minutes", 5.0, nullptr);
  }
}

Routine GameManager::enableFollow() {
  // An animal counted during this wait is picked up by the first update() after it.
  co_await WaitSeconds{4};
  check = true;
}

void GameManager::update() {
  // A reference set in the scene wins; otherwise the search by name repeats each frame until the
  // object exists.
  if (!_levelanimal) _levelanimal = engine().find("Animals");
  if (check && percount >= 1 && percount <= 4) followAnimal(percount);
}

void GameManager::followAnimal(int index) {
  GameObject* holder = _levelanimal.get();
  LevelAnimals* list = holder ? holder->getComponent<LevelAnimals>() : nullptr;
  // percount is the index itself: 1 takes _Animals[1], and entry 0 is not reached from update().
  // An index past the end ends in the debug line below.
  std::size_t i = static_cast<std::size_t>(index);
  GameObject* animal = list && i < list->_Animals.size() ? list->_Animals[i].get() : nullptr;
  if (!animal) {
    Log::debug("GameManager: no led animal with index " + std::to_string(index));
    return;
  }
  if (Component* cam = componentNamed(_maincam.get(), "FollowCamera", "the animal camera")) {
    setField(*cam, "target", animal->path(), animal);
  }
  Component* controller = nullptr;
  const TypeInfo* type = TypeRegistry::global().find("Human_Controller1");
  // Climbs from the animal through its parents and stops at the nearest object that has the
  // controller.
  for (GameObject* o = animal; o && type && !controller; o = o->parent()) {
    controller = o->getComponent(*type);
  }
  if (controller) {
    controller->setEnabled(true);
  } else {
    Log::debug("GameManager: led animal '" + animal->name() + "' has no Human_Controller1");
  }
}

void GameManager::_pause() {
  engine().setTimeScale(0);
  setActive(_pausepannel, true, "GameManager._pause");
}

void GameManager::_resume() {
  // Sets 1 whatever the scale was before the pause, as nothing here saves it.
  engine().setTimeScale(1);
  setActive(_pausepannel, false, "GameManager._resume");
}

void GameManager::_restart() {
  engine().setTimeScale(1);
  engine().scenes().loadScene("Gameplay");
}

void GameManager::_home() {
  // Coming from the pause panel the scale is 0, which could otherwise carry over into the menu.
  engine().setTimeScale(1);
  engine().scenes().loadScene("MainMenu");
}

void GameManager::_Next() {
  engine().setTimeScale(1);
  // Loads the same scene as _restart(); the level that opens depends on the stored number awake()
  // reads.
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
