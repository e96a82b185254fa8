#pragma once
// Hides what it names while its own object is active: `Pause_Canvas` and each of `hides` (a
// panel over the level hides the controls of play behind it). What was shown when the first
// hider of it came is shown again when the last one holding it goes, unless the game is paused
// and the pause keeps it hidden (the resume shows it then); what was hidden before stays hidden.
// So two panels over one another, or the pause over the "Get ready" cover, never bring the
// controls back while one of them is still up.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Engine;

class PauseCanvasHider : public Behaviour {
 public:
  ObjectRef Pause_Canvas;
  std::vector<ObjectRef> hides;

  void onEnable() override;
  void onDisable() override;

  // True while this hider is active and names `object`.
  bool holds(const GameObject& object) const;
  // True while a hider of `object` is active: it is to stay hidden whoever else would show it.
  static bool hiding(const Engine& engine, const GameObject& object);

  static void bind(TypeBuilder<PauseCanvasHider>& t);

 private:
  static PauseCanvasHider* holderOf(const Engine& engine, const GameObject& object,
                                    const PauseCanvasHider* besides);

  std::vector<ObjectRef> held_;    // what it names, while active
  std::vector<ObjectRef> hidden_;  // of those, what was shown before: to be shown again
};

}  // namespace hh
