#pragma once
// A level-object switch: `_transparenteffect` shows entry 0 of `_levels` and hides every other
// entry. `inst` names the last created instance.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class LevelObjectSwitch : public Behaviour {
 public:
  static inline Ref<LevelObjectSwitch> inst;  // set on creation; missing once its object is gone

  std::vector<ObjectRef> _levels;

  void awake() override;

  void _transparenteffect();

  static void bind(TypeBuilder<LevelObjectSwitch>& t);
};

}  // namespace hh
