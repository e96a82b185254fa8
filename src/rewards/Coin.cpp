/*
 * Runs a coin from creation to pick-up: awake finds the sound, start fills the label, and the
 * first accepted trigger contact plays the effects and raises the stored total.
 */
#include "rewards/Coin.h"

#include <string>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "physics/BoxCollider.h"
#include "rewards/CoinBalance.h"
#include "rewards/CoinCount.h"
#include "ui/Text.h"

namespace hh {

namespace {
const char* const kTotalKey = CoinBalance::kPickedUpKey;
}

void Coin::awake() {
  // Replaces whatever `audio` held, even when the coin has no source.
  audio = gameObject().getComponent<AudioSource>();
}

void Coin::start() {
  // The label shows the total from the level's start, not only after the first pick-up.
  if (Text* label = Coins.get()) label->text = std::to_string(engine().prefs().getInt(kTotalKey));
}

void Coin::onTriggerEnter(Collider& other) {
  const GameObject& who = other.gameObject();
  if (collected_ || !(who.compareTag("Player") || who.compareTag("animal"))) return;
  // Set before anything else changes, so a further contact returns early; nothing here clears it.
  collected_ = true;
  if (BoxCollider* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
  if (GameObject* model = gameObject().child(0)) model->setActive(false);
  if (GameObject* effect = gameObject().child(1)) effect->setActive(true);
  with(*this, &Coin::audio, [](AudioSource& s) { s.play(); });
  Preferences& prefs = engine().prefs();
  // The total is read afresh because other coins raise the same counter; at 2147483647 it stays
  // there.
  int total = CoinCount::plus(prefs.getInt(kTotalKey), 1);
  prefs.setInt(kTotalKey, total);
  with(*this, &Coin::Coins, [total](Text& t) { t.text = std::to_string(total); });
}

void Coin::bind(TypeBuilder<Coin>& t) {
  t.field("Coins", &Coin::Coins);
  t.field("audio", &Coin::audio);
}

}  // namespace hh
