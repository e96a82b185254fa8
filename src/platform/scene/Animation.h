#pragma once
// A clip-based animation: plays or cross-fades to a clip by name. The renderer may pose the
// model from `clip`; game code only names clips.

#include <string>

#include "core/Component.h"

namespace hh {

class Animation : public Component {
 public:
  std::string clip;  // the clip last played or cross-faded to
  // How many times a clip was started, for tests and the driver.
  int playCount() const { return plays_; }

  void play(const std::string& name);
  void crossFade(const std::string& name);

  static void bind(TypeBuilder<Animation>& t);

 private:
  int plays_ = 0;
};

}  // namespace hh
