#pragma once
// A screen's direct interstitial: with `Int` set, each activation requests an interstitial and
// shows it `Time_R` seconds of game time later, both only while the ad manager reports the
// device online. The banner operations are for the scene to call by name.

#include "core/Behaviour.h"

namespace hh {

class ScreenInterstitial : public Behaviour {
 public:
  bool Bann = false;  // kept for the scene; not consulted
  bool MRec = false;  // kept for the scene; not consulted
  bool Int = false;   // request and show an interstitial on activation
  int Time_R = 0;     // seconds from activation to the show

  void onEnable() override;

  void load_Int();
  void show_Int();
  void load_bann();
  void bann();
  void load_mrbann();
  void mrbann();
  void hmrbann();

  static void bind(TypeBuilder<ScreenInterstitial>& t);
};

}  // namespace hh
