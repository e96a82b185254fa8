#pragma once
// The settings screen's relaxed choice: each tap steps "Off" -> "More time" -> "No clock" and
// back, writes it to "Relaxed" at once (RelaxedClock) and shows it on its own Text
// ("Relaxed: More time").

#include "core/Behaviour.h"

namespace hh {

class RelaxedSwitch : public Behaviour {
 public:
  void onEnable() override;
  void Next();

  static const char* nameOf(int mode);
  static void bind(TypeBuilder<RelaxedSwitch>& t);

 private:
  void show();
};

}  // namespace hh
