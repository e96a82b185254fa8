#pragma once
// The mode screen's lock indicators. From its first frame, `Chk_Update` runs every frame: each
// mode whose unlock flag reads exactly 1 gets its lock hidden and its button highlighted, so
// with several flags set the last open mode in the order camel, tiger, goat and sheep, dog,
// bear ends highlighted. A hidden lock is never shown again by the poll.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class MissionUnlock : public Behaviour {
 public:
  ObjectRef camellock, tigerlock, sheeplock, doglock, beerlock;

  void start() override;
  void Chk_Update();

  static void bind(TypeBuilder<MissionUnlock>& t);
};

}  // namespace hh
