/*
 * Runs a loading panel for a fixed spell: onEnable empties the bar and starts a countdown routine,
 * update fills the bar meanwhile, and the routine's end clears coolingDown, which stops the
 * filling.
 */
#include "flow/loadingscreen1.h"

#include <sstream>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "ui/Image.h"

namespace hh {

void loadingscreen1::onEnable() {
  waitTime = 10;
  StartCountdown(10);
  with(*this, &loadingscreen1::loadingBar, [](Image& bar) { bar.setFillAmount(0); });
}

void loadingscreen1::StartCountdown(float) {
  startRoutine(countdown());
}

// Counts from 10 down to 3 at half a real second each, so the loop ends after 8 passes, about 4
// seconds, even when game time is paused.
Routine loadingscreen1::countdown() {
  currCountdownValue = 10;
  do {
    std::ostringstream line;
    line << "Countdown: " << currCountdownValue;
    Log::debug(line.str());
    co_await WaitRealSeconds{0.5};
    currCountdownValue -= 1;
  } while (currCountdownValue > 2);
  // An object named MainLoading stays active after the countdown.
  if (gameObject().name() != "MainLoading") gameObject().setActive(false);
  coolingDown = false;
}

void loadingscreen1::update() {
  if (!coolingDown) return;
  with(*this, &loadingscreen1::loadingBar, [&](Image& bar) {
    // With waitTime 10 the bar gains 0.2 per game second; a waitTime of 0 leaves it still.
    float rate = waitTime != 0 ? 2.0f / waitTime : 0.0f;
    bar.setFillAmount(bar.fillAmount() + rate * engine().time().deltaTime);
  });
}

void loadingscreen1::bind(TypeBuilder<loadingscreen1>& t) {
  t.field("loadingBar", &loadingscreen1::loadingBar);
  t.field("currCountdownValue", &loadingscreen1::currCountdownValue);
  t.field("coolingDown", &loadingscreen1::coolingDown);
  t.field("waitTime", &loadingscreen1::waitTime);
  t.op("StartCountdown", &loadingscreen1::StartCountdown);
}

}  // namespace hh
