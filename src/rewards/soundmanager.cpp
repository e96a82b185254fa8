#include "rewards/soundmanager.h"

#include "audio/AudioSource.h"
#include "core/TypeBuilder.h"

namespace hh {

void soundmanager::btnclicksound() {
  // Only a one-shot: the source's own clip (often the looping menu music) plays on untouched.
  with(*this, &soundmanager::_audiosource, [this](AudioSource& s) { s.playOneShot(_btnsound); });
}

void soundmanager::bind(TypeBuilder<soundmanager>& t) {
  t.field("_audiosource", &soundmanager::_audiosource);
  t.field("_btnsound", &soundmanager::_btnsound);
  t.op("btnclicksound", &soundmanager::btnclicksound);
}

}  // namespace hh
