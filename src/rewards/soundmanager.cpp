#include "rewards/soundmanager.h"

#include "audio/AudioSource.h"
#include "core/TypeBuilder.h"

namespace hh {

void soundmanager::btnclicksound() {
  _audiosource.with("soundmanager.btnclicksound: _audiosource", [this](AudioSource& s) {
    s.clip = _btnsound;
    s.playOneShot(_btnsound);
  });
}

void soundmanager::bind(TypeBuilder<soundmanager>& t) {
  t.field("_audiosource", &soundmanager::_audiosource);
  t.field("_btnsound", &soundmanager::_btnsound);
  t.op("btnclicksound", &soundmanager::btnclicksound);
}

}  // namespace hh
