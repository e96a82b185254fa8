/*
 * Moves hearing between two objects by enabling one AudioListener and disabling the other as this
 * object goes on and off. On activation the listener of `Event` is switched off before the own one
 * goes on, so this code does not enable both together.
 */
#include "rewards/ListenerHandOver.h"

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

void ListenerHandOver::onEnable() {
  with(*this, &ListenerHandOver::Event, [](GameObject& o) {
    if (AudioListener* l = listenerOn(o, "Audio_List_ON_OFF: Event")) l->setEnabled(false);
  });
  if (AudioListener* own = listenerOn(gameObject(), "Audio_List_ON_OFF")) {
    own->setEnabled(gameObject().activeInHierarchy());
  }
}

void ListenerHandOver::onDisable() {
  // A missing object or listener is passed over without a log line here, and the own listener's
  // enabled flag is not changed.
  if (GameObject* o = Event.get()) {
    if (AudioListener* l = o->getComponent<AudioListener>()) l->setEnabled(true);
  }
}

void ListenerHandOver::bind(TypeBuilder<ListenerHandOver>& t) {
  t.field("Event", &ListenerHandOver::Event);
}

}  // namespace hh
