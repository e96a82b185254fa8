#pragma once
// Hides its own object 4 seconds of scaled time after each activation.

#include "core/Behaviour.h"

namespace hh {

class HideAfterDelay : public Behaviour {
 public:
  void onEnable() override;

  static void bind(TypeBuilder<HideAfterDelay>& t);

 private:
  Routine hideLater();
};

}  // namespace hh
