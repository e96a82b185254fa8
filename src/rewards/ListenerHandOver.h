#pragma once
// Hands the scene's one audio listener to this object while it is active: on activation the
// listener of `Event` goes off and this object's own listener on; on deactivation `Event`'s
// listener comes back. Both objects are meant to carry an AudioListener.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class ListenerHandOver : public Behaviour {
 public:
  ObjectRef Event;  // hears the scene while this object does not

  void onEnable() override;
  void onDisable() override;

  static void bind(TypeBuilder<ListenerHandOver>& t);
};

}  // namespace hh
