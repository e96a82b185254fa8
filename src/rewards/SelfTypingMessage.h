#pragma once
// A self-starting message panel: each time its object is activated it hides `Button`, types
// `My_Massage` into `Show_Text` with the typewriter sound, one letter per `TimePause` / 10
// seconds of scaled time (the first at once), and one second after the last letter shows
// `Button` and stops the sound. The time scale is set to 0 and back to 1 within ShowDlgBar.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class AudioSource;
class Text;

class SelfTypingMessage : public Behaviour {
 public:
  std::string My_Massage;       // the message typed on activation
  Ref<AudioSource> typeWriter;  // the typewriter sound
  float TimePause = 0;          // ten times the seconds between letters
  Ref<Text> Show_Text;          // the label the letters are written to
  ObjectRef Button;             // revealed when typing has ended
  std::string Complete_Text;    // the text typed so far
  std::vector<char> mText;      // the message being typed

  void onEnable() override;

  void ShowDlgBar(std::string Massage_input);
  // Shows `Button` and stops the typewriter sound.
  void wait();

  static void bind(TypeBuilder<SelfTypingMessage>& t);

 private:
  Routine typeText(std::uint64_t message);

  std::uint64_t message_ = 0;
};

}  // namespace hh
