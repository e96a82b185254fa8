#pragma once
// Scene wiring for controls that open and close screens: a button binding
// {"target": PANEL, "call": "ActiveSwitch.SetActive", "arg": true} shows the panel the switch
// sits on, false hides it.

#include "core/Behaviour.h"

namespace hh {

class ActiveSwitch : public Behaviour {
 public:
  void SetActive(bool active);

  static void bind(TypeBuilder<ActiveSwitch>& t);
};

}  // namespace hh
