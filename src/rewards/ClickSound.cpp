#include "rewards/ClickSound.h"

#include "audio/AudioSource.h"
#include "core/TypeBuilder.h"

namespace hh {

void ClickSound::btnclicksound() {
  // Only a one-shot: the source's own clip (often the looping menu music) plays on untouched.
  with(*this, &ClickSound::_audiosource, [this](AudioSource& s) { s.playOneShot(_btnsound); });
}

void ClickSound::bind(TypeBuilder<ClickSound>& t) {
  t.field("_audiosource", &ClickSound::_audiosource);
  t.field("_btnsound", &ClickSound::_btnsound);
  t.op("btnclicksound", &ClickSound::btnclicksound);
}

}  // namespace hh
