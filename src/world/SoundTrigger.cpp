/*
 * Enables this object's audio source when a collider enters whose own object is tagged "player";
 * tags on its parents are not consulted.
 */
#include "world/SoundTrigger.h"

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "physics/Collider.h"

namespace hh {

void SoundTrigger::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("player")) return;
  As = gameObject().getComponent<AudioSource>();
  if (AudioSource* a = As.get()) a->setEnabled(true);
}

void SoundTrigger::bind(TypeBuilder<SoundTrigger>&) {}

}  // namespace hh
