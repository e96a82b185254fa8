#pragma once
// Shows the label `txt` 8 seconds of scaled time after each activation (delayed call of `On`).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class On_Obj : public Behaviour {
 public:
  Ref<Text> txt;

  void onEnable() override;

  void On();

  static void bind(TypeBuilder<On_Obj>& t);
};

}  // namespace hh
