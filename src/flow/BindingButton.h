#pragma once
// One slot of the controls screen: the key or pad button in slot `slot` (1 or 2) of `control`
// (a ControlBindings name, "Forward"), shown on the button's own Text and kept current. A tap
// (Choose) asks the ControlsScreen above it to wait for the next key (or, with `pad`, pad
// button) for this slot; while it waits the button reads "...".

#include <string>

#include "core/Behaviour.h"
#include "core/ControlBindings.h"

namespace hh {

class BindingButton : public Behaviour {
 public:
  std::string control = "Forward";
  int slot = 1;
  bool pad = false;

  void update() override;
  void Choose();

  // The control named by `control`, or nullopt (a fault of the scene, logged once).
  std::optional<Control> which();
  ControlBindings::Kind kind() const {
    return pad ? ControlBindings::Kind::Pad : ControlBindings::Kind::Key;
  }
  std::size_t slotIndex() const { return slot == 2 ? 1 : 0; }

  static void bind(TypeBuilder<BindingButton>& t);

 private:
  bool reported_ = false;
};

}  // namespace hh
