#pragma once
// Plays the interface click: buttons bind btnclicksound.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AudioSource;

class soundmanager : public Behaviour {
 public:
  Ref<AudioSource> _audiosource;  // plays the interface sounds
  std::string _btnsound;          // the click clip

  // Makes the click the source's clip and plays it once, over whatever is playing there.
  void btnclicksound();

  static void bind(TypeBuilder<soundmanager>& t);
};

}  // namespace hh
