#pragma once
// The horse's colours as the garage sells them: how many colour sets there are besides the
// horse's own. The horse colour choice (world/HorseColourChoice) is the one there is; the garage
// reaches it only through this, so the flow does not include the world.

#include "core/Behaviour.h"

namespace hh {

class HorseColours : public Behaviour {
 public:
  // The colour sets on sale, numbered 1..sets() (the horse's own colours are not one of them).
  virtual int sets() const = 0;

  static void bind(TypeBuilder<HorseColours>&) {}
};

}  // namespace hh
