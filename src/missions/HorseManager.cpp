#include "missions/HorseManager.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "rewards/TimeCounter.h"
#include "rewards/TypingText.h"
#include "ui/Button.h"
#include "world/ArrowTarget.h"
#include "world/Human_Controller1.h"

namespace hh {

namespace {
constexpr const char* kWho = "HorseManager";
constexpr const char* kNoController = "Human Controller not found";
constexpr float kCamDistance = 8.36f;
constexpr float kCamHeight = 4.99f;
constexpr double kUpLock = 2.7;    // as long as the up action plays
constexpr double kKickLock = 1.0;  // as long as the kick action plays
constexpr double kRingAt = 3.0;
constexpr double kCutScene = 25.5;

const ModeKeys& horse() {
  return kModes[kHorse];
}
}  // namespace

void HorseManager::awake() {
  horseManager = this;
  engine().setTimeScale(1);
}

void HorseManager::onEnable() {
  engine().setTimeScale(1);
}

void HorseManager::start() {
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), horse(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void HorseManager::_textoflevel() {
  static constexpr void (HorseManager::*kRows[])() = {&HorseManager::level1, &HorseManager::level2,
                                                      &HorseManager::level3, &HorseManager::level4,
                                                      &HorseManager::level5, &HorseManager::level6};
  if (!mission::runLevelRow(*this, horse(), kRows) &&
      !mission::startFromData(
          engine(), horse(),
          {_levels, _player, _type, _time, _target, truckcontrolls, animalcontrolls, rcccam},
          kWho)) {
    return;
  }
  // Level 3's timer starts when its cut scene hands the truck over.
  if (mission::levelOf(engine(), horse()) != 3) {
    startRoutine(mission::startTimerWhenTyped(_type, _time));
  }
}

// Lead the horse on foot to the farm.
void HorseManager::level1() {
  mission::showMission(_type, "Take horse towards farm", kWho);
  mission::setTimer(_time, 2, 40, kWho);
  setActive(rcccam, false, "HorseManager: rcccam");
  mission::animalCameraOn(_targethorse, horse1st, kCamDistance, kCamHeight, kWho);
  setActive(animalcontrolls, true, "HorseManager: animalcontrolls");
  setActive(truckcontrolls, false, "HorseManager: truckcontrolls");
  anim = _2ndlevelhorse;
  mission::arrowHidden(_target, kWho);
  mission::setKinematic(_player, true, "HorseManager: _player");
  setActive(_player, false, "HorseManager: _player");
}

// Hitch the trailer, then park.
void HorseManager::level2() {
  mission::showMission(_type, "Join Truck With Truck Trailor", kWho);
  mission::setTimer(_time, 2, 40, kWho);
  setActive(_player, true, "HorseManager: _player");
  mission::setKinematic(_player, false, "HorseManager: _player");
  setActive(animalcontrolls, false, "HorseManager: animalcontrolls");
  setActive(truckcontrolls, true, "HorseManager: truckcontrolls");
  mission::arrowTo(_target, _assighntargets, 0, kWho);
  mission::vehicleCameraOn(rcccam, kWho);
}

// The cut scene plays first; its end hands the truck over and starts the timer.
void HorseManager::level3() {
  mission::showMission(_type, "Drive Truck Towards The Destination,Instructed By Farmer", kWho);
  mission::setTimer(_time, 1, 30, kWho);
  TypingText::type.with("HorseManager: TypingText.type", [](TypingText& t) { t.cuton = true; });
  setActive(rcccam, false, "HorseManager: rcccam");
  setActive(sound, false, "HorseManager: sound");
  setActive(animalcontrolls, false, "HorseManager: animalcontrolls");
  mission::animalCameraActive(_targethorse, false, kWho);
  // Nothing drives the truck until the cut scene hands it over.
  setActive(truckcontrolls, false, "HorseManager: truckcontrolls");
  mission::setKinematic(_player, true, "HorseManager: _player");
}

// Lead the first horse on foot to the truck.
void HorseManager::level4() {
  mission::showMission(_type, "Take 1st horse to truck", kWho);
  mission::setTimer(_time, 2, 40, kWho);
  setActive(_player, true, "HorseManager: _player");
  mission::setKinematic(_player, true, "HorseManager: _player");
  mission::trailerOn(_player, kWho);
  mission::animalCameraOn(_targethorse, horse3rd, kCamDistance, kCamHeight, kWho);
  setActive(animalcontrolls, true, "HorseManager: animalcontrolls");
  setActive(truckcontrolls, false, "HorseManager: truckcontrolls");
  mission::arrowHidden(_target, kWho);
  setActive(rcccam, false, "HorseManager: rcccam");
  setActive(destination, true, "HorseManager: destination");
  mission::animatorEnabled(back, true, "HorseManager: back");
}

// Lead the second horse on foot to the truck.
void HorseManager::level5() {
  mission::showMission(_type, "Take 2nd horse to truck", kWho);
  mission::setTimer(_time, 2, 20, kWho);
  setActive(rcccam, false, "HorseManager: rcccam");
  mission::animalCameraOn(_targethorse, horse4th, kCamDistance, kCamHeight, kWho);
  setActive(_1sthorsetruck, true, "HorseManager: _1sthorsetruck");
  setActive(_player, true, "HorseManager: _player");
  mission::setKinematic(_player, true, "HorseManager: _player");
  mission::trailerOn(_player, kWho);
  setActive(animalcontrolls, true, "HorseManager: animalcontrolls");
  setActive(truckcontrolls, false, "HorseManager: truckcontrolls");
  setActive(destination1, true, "HorseManager: destination1");
  mission::arrowHidden(_target, kWho);
  anim = _2ndlevelhorse;
  mission::animatorEnabled(back, true, "HorseManager: back");
}

// Drive both horses to the tourist camp.
void HorseManager::level6() {
  mission::showMission(_type, "Drive truck to the tourist camp area.", kWho);
  mission::setTimer(_time, 4, 20, kWho);
  setActive(_player, true, "HorseManager: _player");
  setActive(animalcontrolls, false, "HorseManager: animalcontrolls");
  setActive(truckcontrolls, true, "HorseManager: truckcontrolls");
  mission::vehicleCameraOn(rcccam, kWho);
  mission::trailerOn(_player, kWho);
  setActive(_1sthorsetruck, true, "HorseManager: _1sthorsetruck");
  setActive(_2ndhorsetruck, true, "HorseManager: _2ndhorsetruck");
  mission::arrowTo(_target, _assighntargets, 1, kWho);
  mission::animatorEnabled(back, false, "HorseManager: back");
}

void HorseManager::_upmovehorse() {
  int level = engine().prefs().getInt(horse().levelKey);
  bool early = level == 1 || level == 2;
  Human_Controller1* c = mission::controllerOf(anim, early, early ? kNoController : "");
  if (!c) return;
  c->_downstate();
  Ref<Button> button = upbtn ? upbtn.get()->getComponent<Button>() : nullptr;
  button.with("HorseManager._upmovehorse: upbtn", [](Button& b) { b.interactable = false; });
  startRoutine(waitforupbuttton(button));
}

void HorseManager::_idle() {
  int level = engine().prefs().getInt(horse().levelKey);
  bool early = level == 1 || level == 2;
  if (Human_Controller1* c = mission::controllerOf(anim, early, kNoController)) c->up();
}

void HorseManager::_kickhorse() {
  Human_Controller1* c = mission::controllerOf(anim, false, "");
  if (!c) return;
  c->Kick();
  Ref<Button> button = kickbtn ? kickbtn.get()->getComponent<Button>() : nullptr;
  button.with("HorseManager._kickhorse: kickbtn", [](Button& b) { b.interactable = false; });
  startRoutine(waitforkickbuttton(button));
}

Routine HorseManager::waitforupbuttton(Ref<Button> button) {
  co_await WaitSeconds{kUpLock};
  button.with("HorseManager.waitforupbuttton", [](Button& b) { b.interactable = true; });
}

Routine HorseManager::waitforkickbuttton(Ref<Button> button) {
  co_await WaitSeconds{kKickLock};
  button.with("HorseManager.waitforkickbuttton", [](Button& b) { b.interactable = true; });
}

void HorseManager::cut3() {
  if (engine().prefs().getInt(horse().levelKey) != 3) return;
  if (cutStarted_) {
    Log::debug("HorseManager.cut3: the cut scene has already started");
    return;
  }
  cutStarted_ = true;
  startRoutine(Nextframe());
}

void HorseManager::ringon() {
  setActive(ring, true, "HorseManager.ringon: ring");
}

// The cut scene plays once the level can be seen (the timer's "Get ready" cover has lifted).
// Its end hands the truck to the player with a fresh 2:40, and the clock starts.
Routine HorseManager::Nextframe() {
  while (_time && _time.get()->coverShown())
    co_await NextFrame{};
  setActive(cutscene, true, "HorseManager.cut3: cutscene");
  invoke(&HorseManager::ringon, kRingAt);
  co_await WaitSeconds{kCutScene};
  setActive(cutscene, false, "HorseManager.Nextframe: cutscene");
  setActive(nextlvl3, true, "HorseManager.Nextframe: nextlvl3");
  setActive(sound, true, "HorseManager.Nextframe: sound");
  setActive(_player, true, "HorseManager.Nextframe: _player");
  mission::setTimer(_time, 2, 40, kWho);
  mission::animatorEnabled(back, false, "HorseManager.Nextframe: back");
  mission::vehicleCameraOn(rcccam, kWho);
  mission::setKinematic(_player, false, "HorseManager.Nextframe: _player");
  mission::trailerOn(_player, kWho);
  setActive(truckcontrolls, true, "HorseManager.Nextframe: truckcontrolls");
  setActive(destination, false, "HorseManager.Nextframe: destination");
  mission::startTimer(_time, kWho);
}

void HorseManager::wait11() {
  mission::behaviourEnabled<Human_Controller1>(_1sthorsetruck, true,
                                               "HorseManager.wait11: _1sthorsetruck");
}

void HorseManager::bind(TypeBuilder<HorseManager>& t) {
  t.field("_levels", &HorseManager::_levels);
  t.field("_player", &HorseManager::_player);
  t.field("next", &HorseManager::next);
  t.field("_type", &HorseManager::_type);
  t.field("_time", &HorseManager::_time);
  t.field("_target", &HorseManager::_target);
  t.field("_assighntargets", &HorseManager::_assighntargets);
  t.field("horse1st", &HorseManager::horse1st);
  t.field("horse3rd", &HorseManager::horse3rd);
  t.field("horse4th", &HorseManager::horse4th);
  t.field("animalcontrolls", &HorseManager::animalcontrolls);
  t.field("truckcontrolls", &HorseManager::truckcontrolls);
  t.field("rcccam", &HorseManager::rcccam);
  t.field("_targethorse", &HorseManager::_targethorse);
  t.field("_1sthorsetruck", &HorseManager::_1sthorsetruck);
  t.field("_2ndhorsetruck", &HorseManager::_2ndhorsetruck);
  t.field("destination", &HorseManager::destination);
  t.field("destination1", &HorseManager::destination1);
  t.field("back", &HorseManager::back);
  t.field("_2ndlevelhorse", &HorseManager::_2ndlevelhorse);
  t.field("anim", &HorseManager::anim);
  t.field("upbtn", &HorseManager::upbtn);
  t.field("kickbtn", &HorseManager::kickbtn);
  t.field("cutscene", &HorseManager::cutscene);
  t.field("nextlvl3", &HorseManager::nextlvl3);
  t.field("sound", &HorseManager::sound);
  t.field("ring", &HorseManager::ring);
  t.op("_textoflevel", &HorseManager::_textoflevel);
  t.op("_upmovehorse", &HorseManager::_upmovehorse);
  t.op("_idle", &HorseManager::_idle);
  t.op("_kickhorse", &HorseManager::_kickhorse);
  t.op("cut3", &HorseManager::cut3);
  t.op("ringon", &HorseManager::ringon);
  t.op("wait11", &HorseManager::wait11);
}

}  // namespace hh
