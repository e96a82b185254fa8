/*
 * Each activation starts a routine that counts in real time, while update() fills the bar in
 * scaled time. The two meet only in coolingDown, which the routine clears at its end and which no
 * method here sets.
 */
#include "flow/CountdownLoadingPanel.h"

#include <sstream>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "ui/Image.h"

namespace hh {

void CountdownLoadingPanel::onEnable() {
  waitTime = 10;
  StartCountdown(10);
  with(*this, &CountdownLoadingPanel::loadingBar, [](Image& bar) { bar.setFillAmount(0); });
}

void CountdownLoadingPanel::StartCountdown(float) {
  startRoutine(countdown());
}

Routine CountdownLoadingPanel::countdown() {
  currCountdownValue = 10;
  do {
    std::ostringstream line;
    line << "Countdown: " << currCountdownValue;
    Log::debug(line.str());
    co_await WaitRealSeconds{0.5};
    // The passes show 10 down to 3, eight waits of 0.5 s; reaching 2 ends the loop before it is
    // logged.
    currCountdownValue -= 1;
  } while (currCountdownValue > 2);
  if (gameObject().name() != "MainLoading") gameObject().setActive(false);
  coolingDown = false;
}

void CountdownLoadingPanel::update() {
  if (!coolingDown) return;
  with(*this, &CountdownLoadingPanel::loadingBar, [&](Image& bar) {
    // With waitTime 10 the fill grows by 0.2 a second, about 0.8 over the countdown at time scale
    // 1. A waitTime of 0 stops the bar instead of dividing by zero.
    float rate = waitTime != 0 ? 2.0f / waitTime : 0.0f;
    bar.setFillAmount(bar.fillAmount() + rate * engine().time().deltaTime);
  });
}

void CountdownLoadingPanel::bind(TypeBuilder<CountdownLoadingPanel>& t) {
  t.field("loadingBar", &CountdownLoadingPanel::loadingBar);
  t.field("currCountdownValue", &CountdownLoadingPanel::currCountdownValue);
  t.field("coolingDown", &CountdownLoadingPanel::coolingDown);
  t.field("waitTime", &CountdownLoadingPanel::waitTime);
  t.op("StartCountdown", &CountdownLoadingPanel::StartCountdown);
}

}  // namespace hh
