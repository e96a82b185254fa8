#pragma once
// A debug probe: on its first frame sets the label `_text` to "Orvel"; `_gettext` writes the
// label's text to the string key "text", reads it back and writes it to the debug log.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class LabelTextProbe : public Behaviour {
 public:
  Ref<Text> _text;

  void start() override;

  void _gettext();

  static void bind(TypeBuilder<LabelTextProbe>& t);
};

}  // namespace hh
