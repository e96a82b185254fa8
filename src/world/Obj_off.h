#pragma once
// Hides its own object 4 seconds of scaled time after each activation.

#include "core/Behaviour.h"

namespace hh {

class Obj_off : public Behaviour {
 public:
  void onEnable() override;

  static void bind(TypeBuilder<Obj_off>& t);

 private:
  Routine hideLater();
};

}  // namespace hh
