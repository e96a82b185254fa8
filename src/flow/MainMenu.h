#pragma once
// The main menu: play, exit with confirmation, the store and privacy pages, the spin wheel.
// It keeps the screen awake and logs "MM_open" each time it is shown.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class MainMenu : public Behaviour {
 public:
  ObjectRef _exitpannel;  // the exit confirmation

  void start() override;
  void onEnable() override;

  void _play();
  void _exit();
  void no();
  void yes();
  void _rateus();
  void _moregame();
  void _privacy();
  void spinner();

  static void bind(TypeBuilder<MainMenu>& t);
};

}  // namespace hh
