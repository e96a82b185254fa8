#pragma once
// Says what opens a locked mode or level. A lock's button calls Show with its message (the mode
// screen's locks) or ShowLevel with its level's number (the level panels' locks); `popup` then
// shows the message in `message` for `seconds` of scaled time, or until its own button calls
// Hide. A new message replaces the one on show and starts its time again.

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class UnlockHint : public Behaviour {
 public:
  ObjectRef popup;
  Ref<Text> message;
  float seconds = 3;
  // ShowLevel's message: "{before}" becomes the level before, "{level}" the level.
  std::string levelText = "Finish level {before} to open level {level}.";

  void Show(const std::string& text);
  void ShowLevel(int level);
  void Hide();

  static void bind(TypeBuilder<UnlockHint>& t);
};

}  // namespace hh
