#pragma once
// Sits on a level's object named "Animals": the level's led animals in the order in which they
// are handed to the player. Read by the level controllers; nothing writes it at run time.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class LevelAnimals : public Behaviour {
 public:
  std::vector<ObjectRef> _Animals;

  static void bind(TypeBuilder<LevelAnimals>& t);
};

}  // namespace hh
