#pragma once
// Shows `loadingPanal` while its own object is active.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class LoadingPanelWhileActive : public Behaviour {
 public:
  ObjectRef loadingPanal;

  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<LoadingPanelWhileActive>& t);
};

}  // namespace hh
