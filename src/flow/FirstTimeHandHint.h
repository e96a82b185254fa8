#pragma once
// The first-time pointing-hand hint: shown on every activation while "FirstTime" reads 0.
// handremove only records that the hint was seen; hiding the hand is the calling control's job.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class FirstTimeHandHint : public Behaviour {
 public:
  ObjectRef hand;

  void onEnable() override;
  void handremove();

  static void bind(TypeBuilder<FirstTimeHandHint>& t);
};

}  // namespace hh
