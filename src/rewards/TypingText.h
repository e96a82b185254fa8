#pragma once
// The mission-text bar of a level: ShowDlgBar types a message into `DlgBar_Text` one letter
// per `TimePause` seconds of scaled time, the first letter at once. A new message while one is
// still typing replaces it: the bar types only the latest message.
//
// `cuton` marks the level whose text leads into a cut scene; `strtscene` then starts that cut
// scene, `cutScene`, which the mode that plays it gives the bar.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Text;

class TypingText : public Behaviour {
 public:
  static inline Ref<TypingText> type;  // set on creation; missing once its object is gone

  float TimePause = 0.0001f;       // seconds between letters
  Ref<Text> DlgBar_Text;           // the label the letters are written to
  std::string Complete_Text;       // the text typed so far
  std::vector<char> CharText;      // the message being typed
  bool cuton = false;              // set by a level whose start asks for the cut scene
  std::function<void()> cutScene;  // what strtscene starts, given by the mode that has one

  void awake() override;

  // Types `messege` into the bar.
  void ShowDlgBar(std::string messege);
  // Starts the cut scene when `cuton` is set; otherwise nothing.
  void strtscene();

  // True from ShowDlgBar until the routine has typed the last letter and taken its last pause.
  bool typing() const;

  static void bind(TypeBuilder<TypingText>& t);

 private:
  Routine typeText(std::uint64_t message);

  std::uint64_t message_ = 0;  // which ShowDlgBar the running routine types
  bool typing_ = false;
};

}  // namespace hh
