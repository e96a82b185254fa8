#pragma once
// Hides `Pause_Canvas` while its own object is active and shows it again afterwards, unless the
// game is paused and the pause keeps that object hidden (the "Get ready" cover lifting while the
// pause panel shows leaves the controls of play hidden until the player resumes).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Engine;

class PauseCanvasHider : public Behaviour {
 public:
  ObjectRef Pause_Canvas;

  void onEnable() override;
  void onDisable() override;

  // True while a hider of `object` is active: it is to stay hidden whoever else would show it.
  static bool hiding(const Engine& engine, const GameObject& object);

  static void bind(TypeBuilder<PauseCanvasHider>& t);
};

}  // namespace hh
