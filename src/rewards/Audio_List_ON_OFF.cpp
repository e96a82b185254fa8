/*
 * Hands hearing over between two objects: enabling this component turns off the listener on
 * `Event` and turns on its own, and disabling it turns the one on `Event` back on.
 */
#include "rewards/Audio_List_ON_OFF.h"

#include "audio/AudioListener.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"

namespace hh {

namespace {

// The listener on `o`, or nullptr with a debug line naming the operation.
AudioListener* listenerOn(GameObject& o, std::string_view operation) {
  AudioListener* l = o.getComponent<AudioListener>();
  if (!l) Log::debug(std::string(operation) + ": '" + o.path() + "' has no AudioListener");
  return l;
}

}  // namespace

void Audio_List_ON_OFF::onEnable() {
  with(*this, &Audio_List_ON_OFF::Event, [](GameObject& o) {
    if (AudioListener* l = listenerOn(o, "Audio_List_ON_OFF: Event")) l->setEnabled(false);
  });
  if (AudioListener* own = listenerOn(gameObject(), "Audio_List_ON_OFF")) {
    // Follows the object's real state, so a listener under an inactive parent is not switched on.
    own->setEnabled(gameObject().activeInHierarchy());
  }
}

void Audio_List_ON_OFF::onDisable() {
  // A missing object or listener is passed over here without a log line.
  if (GameObject* o = Event.get()) {
    if (AudioListener* l = o->getComponent<AudioListener>()) l->setEnabled(true);
  }
}

void Audio_List_ON_OFF::bind(TypeBuilder<Audio_List_ON_OFF>& t) {
  t.field("Event", &Audio_List_ON_OFF::Event);
}

}  // namespace hh
