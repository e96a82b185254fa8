#pragma once
// A timed loading panel. Each activation empties the bar and runs a real-time countdown from
// 10 ("Countdown: 10" .. "Countdown: 3", 0.5 s apart, unaffected by the time scale); after
// 4 seconds the panel hides itself, unless its object is named "MainLoading", and
// `coolingDown` is cleared. While `coolingDown` is set the bar grows by 2 / `waitTime` per
// second of scaled time.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Image;

class CountdownLoadingPanel : public Behaviour {
 public:
  Ref<Image> loadingBar;
  float currCountdownValue = 0;
  bool coolingDown = false;
  float waitTime = 10;

  void onEnable() override;
  void update() override;
  // Runs the countdown routine; it always counts from 10, whatever `countdownValue` says.
  void StartCountdown(float countdownValue);

  static void bind(TypeBuilder<CountdownLoadingPanel>& t);

 private:
  Routine countdown();
};

}  // namespace hh
