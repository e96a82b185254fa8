#include "missions/HorseMissions.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "rewards/TypingText.h"
#include "ui/Button.h"
#include "world/ArrowTarget.h"
#include "world/LedAnimalController.h"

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

void HorseMissions::awake() {
  horseManager = this;
  engine().setTimeScale(1);
}

void HorseMissions::onEnable() {
  engine().setTimeScale(1);
}

void HorseMissions::start() {
  engine().setTimeScale(1);
  if (mission::enterLevel(engine(), horse(), kWho, _levels, _player) == 0) return;
  _textoflevel();
}

void HorseMissions::_textoflevel() {
  const mission::LevelSetUp level = mission::applyLevelStart(
      engine(), horse(), {_levels, _type, _time, _target, anim, true}, kWho);
  if (!level) return;
  controllerInParents_ = level.controllerInParents;
  cutSceneAsked_ = level.cutScene;
  if (cutSceneAsked_) {
    // The dialogue bar starts the cut scene once it has typed the mission text out.
    Ref<HorseMissions> self = this;
    _type.with("HorseManager: _type", [self](TypingText& bar) {
      bar.cutScene = [self] {
        self.with("TypingText: HorseManager", [](HorseMissions& m) { m.cut3(); });
      };
    });
  }
  // A level with the cut scene starts its clock when the cut scene hands the truck over.
  if (!cutSceneAsked_) startRoutine(mission::startTimerWhenTyped(_type, _time));
}

void HorseMissions::_upmovehorse() {
  LedAnimalController* c =
      mission::controllerOf(anim, controllerInParents_, controllerInParents_ ? kNoController : "");
  if (!c) return;
  c->_downstate();
  Ref<Button> button = upbtn ? upbtn.get()->getComponent<Button>() : nullptr;
  button.with("HorseManager._upmovehorse: upbtn", [](Button& b) { b.interactable = false; });
  startRoutine(waitforupbuttton(button));
}

void HorseMissions::_idle() {
  if (LedAnimalController* c = mission::controllerOf(anim, controllerInParents_, kNoController)) {
    c->up();
  }
}

void HorseMissions::_kickhorse() {
  LedAnimalController* c = mission::controllerOf(anim, false, "");
  if (!c) return;
  c->Kick();
  Ref<Button> button = kickbtn ? kickbtn.get()->getComponent<Button>() : nullptr;
  button.with("HorseManager._kickhorse: kickbtn", [](Button& b) { b.interactable = false; });
  startRoutine(waitforkickbuttton(button));
}

Routine HorseMissions::waitforupbuttton(Ref<Button> button) {
  co_await WaitSeconds{kUpLock};
  button.with("HorseManager.waitforupbuttton", [](Button& b) { b.interactable = true; });
}

Routine HorseMissions::waitforkickbuttton(Ref<Button> button) {
  co_await WaitSeconds{kKickLock};
  button.with("HorseManager.waitforkickbuttton", [](Button& b) { b.interactable = true; });
}

void HorseMissions::cut3() {
  if (!cutSceneAsked_) return;
  if (cutStarted_) {
    Log::debug("HorseManager.cut3: the cut scene has already started");
    return;
  }
  cutStarted_ = true;
  cutRoutine_ = startRoutine(Nextframe());
}

void HorseMissions::SkipCutScene() {
  if (!cutPlaying_) {
    Log::debug("HorseManager.SkipCutScene: no cut scene is playing");
    return;
  }
  stopRoutine(cutRoutine_);
  cancelInvoke(&HorseMissions::ringon);
  ringon();
  handOverTruck();
}

void HorseMissions::ringon() {
  setActive(ring, true, "HorseManager.ringon: ring");
}

// The cut scene plays once the level can be seen (the timer's "Get ready" cover has lifted).
// Its end hands the truck to the player with a fresh 2:40, and the clock starts.
Routine HorseMissions::Nextframe() {
  while (_time && _time.get()->coverShown())
    co_await NextFrame{};
  setActive(cutscene, true, "HorseManager.cut3: cutscene");
  setActive(skip, true, "HorseManager.cut3: skip");
  cutPlaying_ = true;
  invoke(&HorseMissions::ringon, kRingAt);
  co_await WaitSeconds{kCutScene};
  handOverTruck();
}

void HorseMissions::handOverTruck() {
  cutPlaying_ = false;
  setActive(skip, false, "HorseManager.Nextframe: skip");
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

void HorseMissions::wait11() {
  mission::behaviourEnabled<LedAnimalController>(_1sthorsetruck, true,
                                                 "HorseManager.wait11: _1sthorsetruck");
}

void HorseMissions::bind(TypeBuilder<HorseMissions>& t) {
  t.field("_levels", &HorseMissions::_levels);
  t.field("_player", &HorseMissions::_player);
  t.field("next", &HorseMissions::next);
  t.field("_type", &HorseMissions::_type);
  t.field("_time", &HorseMissions::_time);
  t.field("_target", &HorseMissions::_target);
  t.field("_assighntargets", &HorseMissions::_assighntargets);
  t.field("horse1st", &HorseMissions::horse1st);
  t.field("horse3rd", &HorseMissions::horse3rd);
  t.field("horse4th", &HorseMissions::horse4th);
  t.field("animalcontrolls", &HorseMissions::animalcontrolls);
  t.field("truckcontrolls", &HorseMissions::truckcontrolls);
  t.field("rcccam", &HorseMissions::rcccam);
  t.field("_targethorse", &HorseMissions::_targethorse);
  t.field("_1sthorsetruck", &HorseMissions::_1sthorsetruck);
  t.field("_2ndhorsetruck", &HorseMissions::_2ndhorsetruck);
  t.field("destination", &HorseMissions::destination);
  t.field("destination1", &HorseMissions::destination1);
  t.field("back", &HorseMissions::back);
  t.field("_2ndlevelhorse", &HorseMissions::_2ndlevelhorse);
  t.field("anim", &HorseMissions::anim);
  t.field("upbtn", &HorseMissions::upbtn);
  t.field("kickbtn", &HorseMissions::kickbtn);
  t.field("cutscene", &HorseMissions::cutscene);
  t.field("nextlvl3", &HorseMissions::nextlvl3);
  t.field("sound", &HorseMissions::sound);
  t.field("ring", &HorseMissions::ring);
  t.field("skip", &HorseMissions::skip);
  t.op("_textoflevel", &HorseMissions::_textoflevel);
  t.op("_upmovehorse", &HorseMissions::_upmovehorse);
  t.op("_idle", &HorseMissions::_idle);
  t.op("_kickhorse", &HorseMissions::_kickhorse);
  t.op("cut3", &HorseMissions::cut3);
  t.op("ringon", &HorseMissions::ringon);
  t.op("SkipCutScene", &HorseMissions::SkipCutScene);
  t.op("wait11", &HorseMissions::wait11);
}

}  // namespace hh
