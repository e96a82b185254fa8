#pragma once
// A self-repeating bar that ends in a background load: `UpDate` adds `Speed` to `val` and
// reschedules itself after 0.001 s (once a frame); the bar is full at `val` 20000, when it
// reads " Done " and starts loading `Next_Scene` once. Each activation restarts the bar from 0
// with a single `UpDate` chain.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Slider;
class Text;

class BackgroundLoadingBar : public Behaviour {
 public:
  std::string Next_Scene;
  Ref<Slider> slider;
  Ref<Text> displayText;
  float Speed = 60;
  float val = 0;
  int check = 0;  // 1 once the load has been started

  void onEnable() override;
  void UpDate();

  static void bind(TypeBuilder<BackgroundLoadingBar>& t);
};

}  // namespace hh
