#pragma once
// A pause filled with ads, then the next panel. Online: an interstitial is requested at once,
// shown after 2 s, the medium rectangle wanted after 3 s, and after `tIme` s the rectangle goes
// and `This_P` gives way to `Next_P`. The steps wait on real time: an ad break usually opens
// with the game stopped (a crash sets the time scale to 0), and must still hand over.
// Offline the hand-over happens at once and no ad is requested.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AdBreakPause : public Behaviour {
 public:
  float tIme = 6;    // seconds from activation to the hand-over
  ObjectRef This_P;  // closed at the end
  ObjectRef Next_P;  // opened at the end
  bool AD = false;   // this panel put the medium rectangle up
  ObjectRef Ad_Rec;  // switched on when the panel is deactivated, if set

  void onEnable() override;
  void onDisable() override;

  void Task1();
  void Task2();
  void Chk();
  void Skip();

  static void bind(TypeBuilder<AdBreakPause>& t);

 private:
  // Runs `step` after `seconds` of real time, unless the panel is closed first.
  Routine afterRealSeconds(double seconds, void (AdBreakPause::*step)());
};

}  // namespace hh
