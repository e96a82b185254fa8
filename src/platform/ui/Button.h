#pragma once
// A screen button. Tapping runs its click bindings; held controls (pedals, action buttons) use
// the press and release bindings. Nothing runs unless the button's object is active in the
// hierarchy and the button is interactable; only the release of a press that ran comes through
// a lock or a hide in between, so a held action is always ended.
//
// In data, a binding is { "target": "Path/To/Object", "call": "TypeName.Operation", "arg": 3 };
// "arg" is optional and must fit the operation's argument. Without "target" the binding calls
// the first component of that type found when the button is tapped, in scene order with the
// objects kept across loads last: the way a screen reaches a kept object such as the ad manager.
//
// The bindings themselves are in ui/ButtonBinding.h, which code that reads or changes the lists
// includes: a screen that only taps, locks or watches a button does not read JSON values.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/Component.h"

namespace hh {

struct ButtonBinding;

class Button : public Component {
 public:
  Button();
  ~Button() override;

  bool interactable = true;
  std::vector<ButtonBinding> onClick, onPress, onRelease;

  // Each returns false (and runs nothing) when the button is inactive or not interactable,
  // except the release of a press that ran, which always runs its bindings.
  bool click();
  bool press();
  bool release();
  bool canBePressed() const;
  bool held() const { return held_; }

  // True when one of the lists binds `call` ("Type.op"), with `arg` when it is not null.
  bool binds(const std::string& call, const nlohmann::json& arg) const;

  static void bind(TypeBuilder<Button>& t);

 private:
  static void run(const std::vector<ButtonBinding>& bindings);
  bool held_ = false;
};

}  // namespace hh
