// Every engine-layer type, listed once. Bases come before the types derived from them.

#include <mutex>

#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/TypeBuilder.h"
#include "platform/Widget.h"

namespace hh {

// Fills the global type registry, so that components can be looked up by the names written in data
// files. The engine's own types go in first, then the physics function declared here adds its
// types to the same registry.
void registerPhysicsTypes(TypeRegistry& registry);

// Can be called repeatedly: later calls do nothing, and a call made during the first one waits for
// it to finish.
void registerPlatformTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Component>("Component");
    r.add<Behaviour>("Behaviour", "Component");
    r.add<Text>("Text", "Component");
    r.add<Image>("Image", "Component");
    r.add<Slider>("Slider", "Component");
    r.add<Button>("Button", "Component");
    r.add<Widget>("Widget", "Component");
    r.add<Camera>("Camera", "Component");
    r.add<MeshRenderer>("MeshRenderer", "Component");
    r.add<Animator>("Animator", "Component");
    r.add<Animation>("Animation", "Component");
    r.add<AudioSource>("AudioSource", "Behaviour");
    r.add<AudioListener>("AudioListener", "Component");
    // Comes after Behaviour, which the physics types name as a base.
    registerPhysicsTypes(r);
  });
}

}  // namespace hh
