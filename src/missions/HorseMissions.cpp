#include "missions/HorseMissions.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/TimeCounter.h"
#include "kits/FollowCamera.h"
#include "missions/MissionSteps.h"
#include "rewards/TypingText.h"
#include "ui/Button.h"
#include "world/LedAnimalController.h"

namespace hh {

namespace {
constexpr const char* kWho = "HorseManager";
constexpr double kUpLock = 2.7;    // as long as the up action plays
constexpr double kKickLock = 1.0;  // as long as the kick action plays
constexpr double kRingAt = 3.0;
constexpr double kCutScene = 25.5;

// The button on `object`, locked until unlockAfter gives it back.
Ref<Button> lock(const ObjectRef& object, const char* who) {
  Ref<Button> button = object ? object.get()->getComponent<Button>() : nullptr;
  button.with(who, [](Button& b) { b.interactable = false; });
  return button;
}
}  // namespace

const MissionManager::Rules& HorseMissions::rules() const {
  static const Rules horse{kHorse,
                           TimeScale::CreationActivationAndFirstFrame,
                           {Search::AsLevelAsks, Report::WhenSearchingAncestors},
                           {Search::AsLevelAsks, Report::Always},
                           {Search::OnAnimal, Report::Never},
                           "Human Controller not found",
                           true};
  return horse;
}

void HorseMissions::awake() {
  horseManager = this;
  MissionManager::awake();
}

void HorseMissions::levelSetUp(const mission::LevelSetUp& level) {
  cutSceneAsked_ = level.cutScene;
  if (!cutSceneAsked_) {
    MissionManager::levelSetUp(level);
    return;
  }
  // The dialogue bar starts the cut scene once it has typed the mission text out; the clock
  // starts when the cut scene hands the truck over.
  Ref<HorseMissions> self = this;
  _type.with("HorseManager: _type", [self](TypingText& bar) {
    bar.cutScene = [self] {
      self.with("TypingText: HorseManager", [](HorseMissions& m) { m.cut3(); });
    };
  });
}

void HorseMissions::afterUp() {
  startRoutine(unlockAfter(lock(upbtn, "HorseManager._upmovehorse: upbtn"), kUpLock,
                           "HorseManager.waitforupbuttton"));
}

void HorseMissions::afterKick() {
  startRoutine(unlockAfter(lock(kickbtn, "HorseManager._kickhorse: kickbtn"), kKickLock,
                           "HorseManager.waitforkickbuttton"));
}

Routine HorseMissions::unlockAfter(Ref<Button> button, double seconds, const char* who) {
  co_await WaitSeconds{seconds};
  button.with(who, [](Button& b) { b.interactable = true; });
}

void HorseMissions::cut3() {
  if (!cutSceneAsked_) return;
  if (cutStarted_) {
    Log::debug("HorseManager.cut3: the cut scene has already started");
    return;
  }
  cutStarted_ = true;
  cutRoutine_ = startRoutine(playCutScene());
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
Routine HorseMissions::playCutScene() {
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
  t.field("next", &HorseMissions::next);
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
  t.field("_2ndlevelhorse", &HorseMissions::_2ndlevelhorse);
  t.field("upbtn", &HorseMissions::upbtn);
  t.field("kickbtn", &HorseMissions::kickbtn);
  t.field("cutscene", &HorseMissions::cutscene);
  t.field("nextlvl3", &HorseMissions::nextlvl3);
  t.field("sound", &HorseMissions::sound);
  t.field("ring", &HorseMissions::ring);
  t.field("skip", &HorseMissions::skip);
  t.op("_upmovehorse", &HorseMissions::animalUp);
  t.op("_kickhorse", &HorseMissions::animalKick);
  t.op("cut3", &HorseMissions::cut3);
  t.op("ringon", &HorseMissions::ringon);
  t.op("SkipCutScene", &HorseMissions::SkipCutScene);
  t.op("wait11", &HorseMissions::wait11);
}

}  // namespace hh
