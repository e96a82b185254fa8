#pragma once
// A frame-paced bar that ends in an immediate load: every frame its value grows by `Speed`
// (0..100 for a full bar); the slider shows time scale x value / 100, so at time scale 0 it
// stays empty. Once full it reads " Done ", and 1 second later `wait` hides `Obj` and loads
// `Next_Scene`. The value and `check` start over on creation, on the first frame and on
// deactivation.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Slider;
class Text;

class FramePacedLoadingBar : public Behaviour {
 public:
  std::string Next_Scene;
  std::vector<ObjectRef> Obj;  // deactivated, in order, just before the load
  Ref<Slider> slider;
  Ref<Text> displayText;
  float Speed = 0;
  int check = 0;  // 1 once the bar has finished

  float currentValue() const { return currentValue_; }
  // Stores the value and shows it; finishing the bar schedules `wait` once.
  void setCurrentValue(float value);

  void awake() override { reset(); }
  void start() override { reset(); }
  void onDisable() override { reset(); }
  void update() override;
  void wait();

  static void bind(TypeBuilder<FramePacedLoadingBar>& t);

 private:
  void reset();
  float currentValue_ = 0;
};

}  // namespace hh
