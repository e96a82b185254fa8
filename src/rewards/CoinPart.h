#pragma once
// The level's coin effect holder: reachable from anywhere through `insT`; its effect `Par`
// starts hidden.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class CoinPart : public Behaviour {
 public:
  static inline Ref<CoinPart> insT;  // set on creation; missing once its object is gone

  ObjectRef Par;  // the effect, hidden on creation

  void awake() override;

  static void bind(TypeBuilder<CoinPart>& t);
};

}  // namespace hh
