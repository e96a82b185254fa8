#pragma once
// A self-contained level controller for levels numbered by "LeveNo": on creation it activates
// level object LeveNo - 1 under `_levels`, puts `_player` on that level's start marker (its
// first child), starts the level timer and sets its minutes by level; 4 seconds later it starts
// following the led animal with index `percount` of the level's `LevelAnimals` list.
//
// A "LeveNo" with no level object (nothing writes the key, so a fresh install reads 0) activates
// nothing, leaves the player where it is and writes a debug line; so does a `percount` with no
// entry in the animals list.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class FollowCamera;
class TimeCounter;

class GameManager : public Behaviour {
 public:
  // Shared with the loading points that place animals; reset on creation.
  static int count;       // animals placed so far
  static int totalcount;  // animals the level needs
  static int percount;    // list index of the animal being led now

  ObjectRef _levels;
  ObjectRef _player;
  ObjectRef _pausepannel;
  ObjectRef _levelanimal;      // carries LevelAnimals; looked up by the name "Animals" when unset
  Ref<FollowCamera> _maincam;  // switched from animal to animal
  ObjectRef _env;              // copied into the scene on creation
  Ref<TimeCounter> _time;      // the level timer
  bool check = false;          // true from 4 seconds after creation

  void awake() override;
  void update() override;

  void _pause();
  void _resume();
  void _restart();
  void _home();
  void _Next();

  static void bind(TypeBuilder<GameManager>& t);

 private:
  int countValue() const { return count; }
  int totalcountValue() const { return totalcount; }
  int percountValue() const { return percount; }
  void placeOnLevel(int levelNo);
  void startTimer(int levelNo);
  void followAnimal(int index);
  Routine enableFollow();
};

}  // namespace hh
