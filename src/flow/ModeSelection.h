#pragma once
// The mode screen: six mode buttons, one highlighted by its scale tween. A mode button logs its
// mode-open event, then writes the six mode keys (its own 1, the others 0). Opening the chosen
// mode's level panel is the button's own wiring in the scene.
//
// Button map: M1 horse, M2 camel ("MCow"), M3 tiger ("MDeer"), M4 goat and sheep, M5 dog,
// M6 bear ("MLion").

#include <array>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ModeSelection : public Behaviour {
 public:
  // The screen's instance, replaced each time the scene loads; nullptr when there is none.
  static ModeSelection* modeSelection();

  ObjectRef M1, M2, M3, M4, M5, M6;

  void awake() override;
  void onEnable() override;

  void _horsemood();
  void _lionemood();
  void _sheepemood();
  void _cowmood();
  void _Deermood();
  void _Dogmood();
  void _back();
  void _SpinMood();

  // Enables the scale tween of button `n` (1..6) and disables the other five.
  void highlight(int n);

  static void bind(TypeBuilder<ModeSelection>& t);

 private:
  void choose(int mode, int button);
  std::array<ObjectRef*, 6> buttons();
  void setTween(const ObjectRef& button, bool on);
  bool warnedNoTween_ = false;
  static Ref<ModeSelection> instance_;
};

}  // namespace hh
