#pragma once
// Hides `Pause_Canvas` while its own object is active and shows it again afterwards.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class PauseCanvasHider : public Behaviour {
 public:
  ObjectRef Pause_Canvas;

  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<PauseCanvasHider>& t);
};

}  // namespace hh
