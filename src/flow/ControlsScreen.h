#pragma once
// The controls screen, opened from the settings: every control of play with its two keys and
// two pad buttons (BindingButton), the truck's steering (its two buttons or an on-screen
// stick, "Steering"), a reset to the defaults and a line that says what happened.
//
// Choosing a slot waits up to `waitSeconds` (real time) for the next key or pad button, which
// then goes into that slot; a key that another slot holds moves here and that slot takes what
// this one held (the line says so), so no key ever works two controls. The bindings are
// applied at once and saved in one write; a write the disk refuses keeps them for this run
// and says so.

#include <string>

#include "core/Behaviour.h"
#include "core/ControlBindings.h"
#include "core/Handle.h"

namespace hh {

class BindingButton;
class Text;

class ControlsScreen : public Behaviour {
 public:
  Ref<Text> status;
  Ref<Text> steering;  // "Steering: Buttons" / "Steering: Stick"
  float waitSeconds = 5;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Waits for the next key (or pad button) for the button's slot.
  void waitFor(BindingButton& button);
  const BindingButton* waitingFor() const { return waiting_.get(); }

  void ToggleSteering();
  void ResetDefaults();
  void Close();

  static void bind(TypeBuilder<ControlsScreen>& t);

 private:
  void take(BindingButton& button, const std::string& name);
  void apply(const ControlBindings& next, std::string message);
  void say(const std::string& line);
  void showSteering();

  Ref<BindingButton> waiting_;
  double waitedSince_ = 0;
};

}  // namespace hh
