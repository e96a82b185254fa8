#pragma once
// A collectable coin in a level. The truck ("Player") or a led animal ("animal") entering its
// trigger picks it up once: the box collider goes off, the model (first child) hides, the
// pick-up effect (second child) shows, the sound plays, "Total_Coins" goes up by one and the
// new total is written into `Coins`, which shows the total from the coin's first frame on.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AudioSource;
class Text;

class Coin : public Behaviour {
 public:
  Ref<Text> Coins;         // shows the coin total
  Ref<AudioSource> audio;  // the pick-up sound, found on the coin when it is created

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

  static void bind(TypeBuilder<Coin>& t);

 private:
  bool collected_ = false;  // two contacts in one physics step still count once
};

}  // namespace hh
