/*
 * Runs a horse level: it enters the level, applies its start steps, drives the led animal from the
 * action buttons and plays the optional cut scene. start leads to _textoflevel, which remembers
 * whether the controller may sit on an ancestor and whether a cut scene was asked for. Without a
 * cut scene the clock waits for the typed text; with one, cut3 starts a routine whose end, or a
 * skip, goes through handOverTruck. Three flags keep that order: asked, started and playing.
 */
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

// Repeated here because an object can be activated again after awake and start have run.
void HorseManager::onEnable() {
  engine().setTimeScale(1);
}

void HorseManager::start() {
  engine().setTimeScale(1);
  // A result of 0 means there is no level to set up, so neither the start steps nor the clock run.
  if (mission::enterLevel(engine(), horse(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void HorseManager::_textoflevel() {
  // Needs the level entered by start, and hands over this manager's own text bar, timer, arrow and
  // `anim` for the steps to work on.
  const mission::LevelSetUp level = mission::applyLevelStart(
      engine(), horse(), {_levels, _type, _time, _target, anim, true}, kWho);
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  cutSceneAsked_ = level.cutScene;
  // A level with the cut scene starts its clock when the cut scene hands the truck over.
  if (!cutSceneAsked_) startRoutine(mission::startTimerWhenTyped(_type, _time));
}

// Finds the controller, plays the action, then locks the button until the routine gives it back.
// With no controller it returns before the lock, so the button stays usable.
void HorseManager::_upmovehorse() {
  // The not-found message is passed only when the ancestors are searched too; otherwise the text
  // is empty.
  Human_Controller1* c =
      mission::controllerOf(anim, controllerInParents_, controllerInParents_ ? kNoController : "");
  if (!c) return;
  c->_downstate();
  // An unset upbtn gives a null handle, so the action itself still plays without a button.
  Ref<Button> button = upbtn ? upbtn.get()->getComponent<Button>() : nullptr;
  button.with("HorseManager._upmovehorse: upbtn", [](Button& b) { b.interactable = false; });
  // The routine keeps a handle, not a pointer, since the button may be destroyed during the wait.
  startRoutine(waitforupbuttton(button));
}

void HorseManager::_idle() {
  if (Human_Controller1* c = mission::controllerOf(anim, controllerInParents_, kNoController)) {
    c->up();
  }
}

void HorseManager::_kickhorse() {
  // Kick passes false whatever the level's start says, so the controller has to be on `anim`
  // itself.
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

// Does nothing in a level that did not ask for the cut scene, and starts it once at most in the
// others.
void HorseManager::cut3() {
  if (!cutSceneAsked_) return;
  if (cutStarted_) {
    Log::debug("HorseManager.cut3: the cut scene has already started");
    return;
  }
  // Set on the request, not when the scene appears, so a second call during the wait for the cover
  // cannot start another routine.
  cutStarted_ = true;
  cutRoutine_ = startRoutine(Nextframe());
}

void HorseManager::SkipCutScene() {
  // cutPlaying_ is still false while the routine waits for the cover, so a skip that early is
  // ignored and the scene plays in full.
  if (!cutPlaying_) {
    Log::debug("HorseManager.SkipCutScene: no cut scene is playing");
    return;
  }
  // The routine must stop first: left running, it would hand the truck over again at 25.5 s and
  // set the clock back to 2:40 in the middle of the drive.
  stopRoutine(cutRoutine_);
  // A skip within the first 3 s drops the pending call and shows the ring at once; after that the
  // ring is already on and ringon changes nothing.
  cancelInvoke(&HorseManager::ringon);
  ringon();
  handOverTruck();
}

void HorseManager::ringon() {
  setActive(ring, true, "HorseManager.ringon: ring");
}

// The cut scene plays once the level can be seen (the timer's "Get ready" cover has lifted).
// Its end hands the truck to the player with a fresh 2:40, and the clock starts.
Routine HorseManager::Nextframe() {
  // Checked once a frame; with no timer set there is no cover to wait for and the scene starts at
  // once.
  while (_time && _time.get()->coverShown())
    co_await NextFrame{};
  setActive(cutscene, true, "HorseManager.cut3: cutscene");
  setActive(skip, true, "HorseManager.cut3: skip");
  cutPlaying_ = true;
  // Counted from the moment the scene appears, so the ring comes 22.5 s before the hand-over.
  invoke(&HorseManager::ringon, kRingAt);
  co_await WaitSeconds{kCutScene};
  handOverTruck();
}

// Shared by the routine's end and by SkipCutScene, so both leave the level in the same state. A
// step added to the ending belongs here.
void HorseManager::handOverTruck() {
  // Cleared first, so a further skip finds nothing playing.
  cutPlaying_ = false;
  setActive(skip, false, "HorseManager.Nextframe: skip");
  setActive(cutscene, false, "HorseManager.Nextframe: cutscene");
  setActive(nextlvl3, true, "HorseManager.Nextframe: nextlvl3");
  setActive(sound, true, "HorseManager.Nextframe: sound");
  setActive(_player, true, "HorseManager.Nextframe: _player");
  // The time is written here but the clock starts in the last step, once the truck, camera and
  // controls are ready.
  mission::setTimer(_time, 2, 40, kWho);
  mission::animatorEnabled(back, false, "HorseManager.Nextframe: back");
  mission::vehicleCameraOn(rcccam, kWho);
  // Clearing the kinematic flag lets physics move the truck again, after its object has been
  // activated above.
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

// The strings are the names scene data uses for these members, so renaming a member in C++ must
// leave its string alone.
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
  t.field("skip", &HorseManager::skip);
  t.op("_textoflevel", &HorseManager::_textoflevel);
  t.op("_upmovehorse", &HorseManager::_upmovehorse);
  t.op("_idle", &HorseManager::_idle);
  t.op("_kickhorse", &HorseManager::_kickhorse);
  t.op("cut3", &HorseManager::cut3);
  t.op("ringon", &HorseManager::ringon);
  t.op("SkipCutScene", &HorseManager::SkipCutScene);
  t.op("wait11", &HorseManager::wait11);
}

}  // namespace hh
