#pragma once
// A text that names the keys in use: `format` with each "{Control}" ("{Rescue}", "{Back}") put
// as the first key bound to that control shows it ("R"; its second key when the first slot is
// empty, "-" when both are), written to the Text on its own object whenever it changes. So a
// rebound key reads right on the HUD ("Rescue (K)").

#include <string>

#include "core/Behaviour.h"

namespace hh {

class BindingLabel : public Behaviour {
 public:
  std::string format;

  void update() override;

  // `format` with its controls put in, by the bindings in use.
  std::string compose() const;

  static void bind(TypeBuilder<BindingLabel>& t);
};

}  // namespace hh
