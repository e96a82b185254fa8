#pragma once
// Shows the label `txt` 8 seconds of scaled time after each activation (delayed call of `On`).

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class ShowLabelAfterDelay : public Behaviour {
 public:
  Ref<Text> txt;

  void onEnable() override;

  void On();

  static void bind(TypeBuilder<ShowLabelAfterDelay>& t);
};

}  // namespace hh
