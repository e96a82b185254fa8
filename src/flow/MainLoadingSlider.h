#pragma once
// A time-paced bar over a held background load: the bar fills once every `time` seconds of
// unscaled time; each time it is full it reads "Done!", starts again from 0 and allows the
// held load of `sceneName` to replace the scene. With `CK` set it only animates, forever.

#include <memory>
#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AsyncLoad;
class Slider;
class Text;

class MainLoadingSlider : public Behaviour {
 public:
  bool CK = false;
  Ref<Slider> loading;
  Ref<Text> loadingpercent;
  std::string sceneName;
  int time = 10;  // seconds for one fill; 0 or less fills at once

  void onEnable() override;
  void update() override;

  static void bind(TypeBuilder<MainLoadingSlider>& t);

 private:
  std::shared_ptr<AsyncLoad> load_;
};

}  // namespace hh
