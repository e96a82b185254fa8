#pragma once
// Silences a screen's surroundings: each activation switches off every object of `Array`, in
// order. Nothing here switches them back on.

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class SurroundingsSilencer : public Behaviour {
 public:
  std::vector<ObjectRef> Array;  // sound objects to switch off

  void onEnable() override;

  static void bind(TypeBuilder<SurroundingsSilencer>& t);
};

}  // namespace hh
