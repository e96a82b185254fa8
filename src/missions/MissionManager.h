#pragma once
// A mode's mission manager: what every mode's manager does, each mode's type giving only its
// rules (below) and the fields its scene names.
//
// On the level's first frame it reads the mode's level key L; when L is a level of the mode it
// activates level object L - 1 under `_levels`, puts `_player` (the truck) on that level's
// start point (the level object's first child) and applies the level's start (`_textoflevel`):
// the LevelStart on the level object (mission text, timer, cameras, controls, guiding arrow,
// truck and trailer, the led animal `anim`). The timer starts when the mission text has been
// typed out, unless the mode's own start says otherwise (the horse's cut scene). A level number
// the mode does not have sets nothing up and writes a debug line.
//
// The up, idle and kick operations relay the animal controls' buttons to the led animal's
// LedAnimalController (`_downstate`, `up`, `Kick`): on `anim` itself or, in a mode that honours
// it, on `anim` or its nearest ancestor that has one where the level's start asks for that
// (`controllerInParents`). The mode's rules say which, and which debug line a failed search
// writes.
//
// Debug lines name the manager by its registered type ("LionManager: step 3 (show)").

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "flow/ProgressKeys.h"

namespace hh {

class ArrowTarget;
class LedAnimalController;
class TimeCounter;
class TypingText;
namespace mission {
struct LevelSetUp;
}

class MissionManager : public Behaviour {
 public:
  ObjectRef _levels;  // child i - 1 is level i; its first child is the start point
  ObjectRef _player;  // the truck; its child 0/0/1 is the hitched trailer
  Ref<TypingText> _type;
  Ref<TimeCounter> _time;
  Ref<ArrowTarget> _target;
  std::vector<ObjectRef> _assighntargets;  // the arrow's targets, by index per level
  ObjectRef back;                          // the truck's tailgate; carries an Animator
  ObjectRef anim;                          // the led animal the action buttons drive

  void awake() override;
  void onEnable() override;
  void start() override;

  // The level set-up of the level the mode's level key names.
  void setUpLevel();
  // The animal controls: up pressed, up released, kick.
  void animalUp();
  void animalIdle();
  void animalKick();

  static void bind(TypeBuilder<MissionManager>& t);

 protected:
  // Where an action looks for the led animal's controller.
  enum class Search {
    OnAnimal,        // on `anim` itself, whatever the level says
    AsLevelAsks,     // also on its ancestors where the level's start asks for it
    OnlyIfLevelAsks  // as AsLevelAsks, and nothing at all where the level does not ask
  };
  // When an action that found no controller writes the mode's `notFound` line.
  enum class Report { Never, WhenSearchingAncestors, Always };
  struct Lookup {
    Search search = Search::AsLevelAsks;
    Report report = Report::WhenSearchingAncestors;
  };
  // When the manager sets the global time scale to 1.
  enum class TimeScale { Never, FirstFrame, CreationActivationAndFirstFrame };

  struct Rules {
    ModeIndex mode;
    TimeScale timeScale;
    Lookup up, idle, kick;
    const char* notFound = "Human Controller not found";
    bool hasCutScene = false;  // the level's `cutScene` step plays the mode's cut scene
  };
  virtual const Rules& rules() const = 0;

  // Runs on the first frame, before the level starts.
  virtual void beforeLevel() {}
  // The level's start has been applied; by default the timer starts once the mission text is
  // typed out.
  virtual void levelSetUp(const mission::LevelSetUp& level);
  // After an action found the controller and acted (a mode locks the button, say).
  virtual void afterUp() {}
  virtual void afterKick() {}

  const char* who() const;
  const ModeKeys& mode() const { return kModes[rules().mode]; }

 private:
  LedAnimalController* controller(const Lookup& lookup) const;
  bool levelSearchesAncestors_ = false;  // the level's start asked for the ancestors' search
};

}  // namespace hh
