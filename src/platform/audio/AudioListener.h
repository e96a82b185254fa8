#pragma once
// Marks where sound is heard. The audio output uses the first enabled listener that is active
// in the hierarchy; with none, nothing is heard.

#include "core/Component.h"

namespace hh {

class AudioListener : public Component {
 public:
  static void bind(TypeBuilder<AudioListener>& t);
};

}  // namespace hh
