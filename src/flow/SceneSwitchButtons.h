#pragma once
// Scene buttons: `swtich` and `swtichCancel` load a scene by build index and start the
// transition animation; `on_go` closes `panel`.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Animator;

class SceneSwitchButtons : public Behaviour {
 public:
  ObjectRef panel;
  Ref<Animator> anim;

  void swtich(int index);
  void swtichCancel(int index);
  void on_go();

  static void bind(TypeBuilder<SceneSwitchButtons>& t);
};

}  // namespace hh
