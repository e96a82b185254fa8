/*
 * Adds locked action buttons and a cut scene to the shared mission manager. The base class drives
 * the level and calls back here: rules tells it how to find the controller, levelSetUp decides who
 * starts the clock, and afterUp and afterKick lock the buttons. For a cut scene level the dialogue
 * bar calls cut3, the routine waits, shows the scene and ends in handOverTruck, which SkipCutScene
 * also reaches early. The asked, started and playing flags keep these steps in order.
 */
#include "missions/HorseMissions.h"

#include <string>
#include <string_view>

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
constexpr double kUpLock = 2.7;    // as long as the up action plays
constexpr double kKickLock = 1.0;  // as long as the kick action plays
constexpr double kRingAt = 3.0;
constexpr double kCutScene = 25.5;

// The button on `object`, locked until unlockAfter gives it back.
Ref<Button> lockButton(const ObjectRef& object, std::string_view who) {
  // An unset object gives a null handle, which is passed on like any other, so callers need no
  // test of their own.
  Ref<Button> button = object ? object.get()->getComponent<Button>() : nullptr;
  button.with(who, [](Button& b) { b.interactable = false; });
  return button;
}
}  // namespace

const MissionManager::Rules& HorseMissions::rules() const {
  // The three lookups are up, idle and kick, in that order. Up and idle search where the level's
  // start says, but differ in when they report a missing controller; kick stays on the animal and
  // reports nothing.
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

// Without a cut scene the base class does its usual set-up. With one the base is not called, since
// the clock must not start when the text is typed.
void HorseMissions::levelSetUp(const mission::LevelSetUp& level) {
  cutSceneAsked_ = level.cutScene;
  if (!cutSceneAsked_) {
    MissionManager::levelSetUp(level);
    return;
  }
  // The dialogue bar starts the cut scene once it has typed the mission text out; the clock
  // starts when the cut scene hands the truck over.
  Ref<HorseMissions> self = this;
  // The callback holds a handle instead of `this`, because the bar calls it long after this method
  // has returned and the manager may be gone by then.
  _type.with(boundFieldName(*this, &_type), [self](TypingText& bar) {
    bar.cutScene = [self] {
      self.with("TypingText: HorseManager", [](HorseMissions& m) { m.cut3(); });
    };
  });
}

// The button is locked before the routine starts, and `who` is the same label for locking and
// unlocking.
void HorseMissions::afterUp() {
  std::string who = boundFieldName(*this, &upbtn);
  startRoutine(unlockAfter(lockButton(upbtn, who), kUpLock, who));
}

void HorseMissions::afterKick() {
  std::string who = boundFieldName(*this, &kickbtn);
  startRoutine(unlockAfter(lockButton(kickbtn, who), kKickLock, who));
}

// The parameters are taken by value because the routine outlives its caller: a reference to the
// caller's local `who` would dangle after the wait.
Routine HorseMissions::unlockAfter(Ref<Button> button, double seconds, std::string who) {
  co_await WaitSeconds{seconds};
  button.with(who, [](Button& b) { b.interactable = true; });
}

void HorseMissions::cut3() {
  // The bar may call this only after levelSetUp has stored the flag; in a level without a cut
  // scene the call has no effect.
  if (!cutSceneAsked_) return;
  if (cutStarted_) {
    Log::debug("HorseManager.cut3: the cut scene has already started");
    return;
  }
  // Nothing here clears this again, so neither a skip nor the normal end allows a second showing.
  cutStarted_ = true;
  cutRoutine_ = startRoutine(playCutScene());
}

void HorseMissions::SkipCutScene() {
  // Covers both the wait for the cover and the time after the hand-over, as the flag is true only
  // while the scene is shown.
  if (!cutPlaying_) {
    Log::debug("HorseManager.SkipCutScene: no cut scene is playing");
    return;
  }
  // Ending the routine before the hand-over keeps its own handOverTruck from running later, which
  // would reset the clock and the level objects during play.
  stopRoutine(cutRoutine_);
  cancelInvoke(&HorseMissions::ringon);
  // Called directly so that a skip at, say, 1 s still leaves the ring visible, as the full scene
  // would.
  ringon();
  handOverTruck();
}

void HorseMissions::ringon() {
  setActive(*this, &HorseMissions::ring, true);
}

// The cut scene plays once the level can be seen (the timer's "Get ready" cover has lifted).
// Its end hands the truck to the player with a fresh 2:40, and the clock starts.
Routine HorseMissions::playCutScene() {
  while (_time && _time.get()->coverShown())
    co_await NextFrame{};
  setActive(*this, &HorseMissions::cutscene, true);
  setActive(*this, &HorseMissions::skip, true);
  // From here on SkipCutScene takes effect; the skip control has just been shown.
  cutPlaying_ = true;
  invoke(&HorseMissions::ringon, kRingAt);
  // SkipCutScene stops the routine during this wait, and the line below then never runs.
  co_await WaitSeconds{kCutScene};
  handOverTruck();
}

// Goes from cut scene to driving: scene objects off, level objects and truck on, then timer,
// camera, physics, trailer and controls.
void HorseMissions::handOverTruck() {
  cutPlaying_ = false;
  setActive(*this, &HorseMissions::skip, false);
  setActive(*this, &HorseMissions::cutscene, false);
  setActive(*this, &HorseMissions::nextlvl3, true);
  setActive(*this, &HorseMissions::sound, true);
  // Activated before the steps below that work on the truck's body and trailer.
  setActive(*this, &HorseMissions::_player, true);
  mission::setTimer(_time, 2, 40, who());
  mission::animatorEnabled(back, false, boundFieldName(*this, &back));
  mission::vehicleCameraOn(rcccam, who());
  mission::setKinematic(_player, false, boundFieldName(*this, &_player));
  mission::trailerOn(_player, who());
  setActive(*this, &HorseMissions::truckcontrolls, true);
  setActive(*this, &HorseMissions::destination, false);
  // Last, so none of the 2:40 is spent before the player has the controls.
  mission::startTimer(_time, who());
}

void HorseMissions::wait11() {
  mission::behaviourEnabled<LedAnimalController>(_1sthorsetruck, true,
                                                 boundFieldName(*this, &_1sthorsetruck));
}

// `_player`, `_time`, `_type`, `anim` and `back` are used above but not bound here, as they come
// from the base class.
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
  // The scene's names lead to the inherited actions, while the locking hangs on the afterUp and
  // afterKick hooks.
  t.op("_upmovehorse", &HorseMissions::animalUp);
  t.op("_kickhorse", &HorseMissions::animalKick);
  t.op("cut3", &HorseMissions::cut3);
  t.op("ringon", &HorseMissions::ringon);
  t.op("SkipCutScene", &HorseMissions::SkipCutScene);
  t.op("wait11", &HorseMissions::wait11);
}

}  // namespace hh
