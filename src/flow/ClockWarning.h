#pragma once
// The last seconds of a level's clock: while the clock runs with `warnBelow` seconds or fewer
// left, its label turns `warnColor` and `tick` sounds once a second (an AudioSource on this
// object); above that, stopped, or once the level is decided, the label keeps the colour the
// scene gave it.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class Text;
class TimeCounter;

class ClockWarning : public Behaviour {
 public:
  Ref<TimeCounter> timer;
  Ref<Text> label;
  int warnBelow = 10;
  Color warnColor{1, 0.25f, 0.2f, 1};
  std::string tick = "clock_tick";

  void start() override;
  void update() override;

  bool warning() const { return warning_; }

  static void bind(TypeBuilder<ClockWarning>& t);

 private:
  Color normal_{1, 1, 1, 1};
  bool warning_ = false;
  int lastTicked_ = -1;
};

}  // namespace hh
