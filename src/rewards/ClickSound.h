#pragma once
// Plays the interface click: buttons bind btnclicksound.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AudioSource;

class ClickSound : public Behaviour {
 public:
  Ref<AudioSource> _audiosource;  // plays the interface sounds
  std::string _btnsound;          // the click clip

  // Plays the click once on the source, over whatever is playing there; the source's clip, its
  // looping and its play state stay as they are.
  void btnclicksound();

  static void bind(TypeBuilder<ClickSound>& t);
};

}  // namespace hh
