#pragma once
// Shows `loadingPanal` while its own object is active.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class SetLoadingOn : public Behaviour {
 public:
  ObjectRef loadingPanal;

  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<SetLoadingOn>& t);
};

}  // namespace hh
