/*
 * Refreshes one slot's caption each frame from the bindings in use, and hands taps to the
 * ControlsScreen found among its parents. Both paths go through which(), so a name that is no
 * control leaves the caption untouched and the tap without effect.
 */
#include "flow/BindingButton.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ControlsScreen.h"
#include "ui/Text.h"

namespace hh {

std::optional<Control> BindingButton::which() {
  std::optional<Control> c = ControlBindings::byName(control);
  if (!c && !reported_) {
    // update() asks every frame, so this flag keeps a bad name to one log line.
    reported_ = true;
    Log::debug("BindingButton: '" + control + "' is no control");
  }
  return c;
}

void BindingButton::update() {
  std::optional<Control> c = which();
  Text* text = gameObject().getComponent<Text>();
  if (!c || !text) return;
  auto* screen = gameObject().getComponentInParent<ControlsScreen>();
  if (screen && screen->waitingFor() == this) {
    text->text = "...";
    return;
  }
  text->text =
      ControlBindings::shown(kind(), engine().input().bindings().slot(kind(), *c, slotIndex()));
}

void BindingButton::Choose() {
  auto* screen = gameObject().getComponentInParent<ControlsScreen>();
  if (screen && which()) screen->waitFor(*this);
}

void BindingButton::bind(TypeBuilder<BindingButton>& t) {
  t.field("control", &BindingButton::control);
  t.field("slot", &BindingButton::slot);
  t.field("pad", &BindingButton::pad);
  t.op("Choose", &BindingButton::Choose);
}

}  // namespace hh
