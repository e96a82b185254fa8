/*
 * Types a message into a label from a coroutine. ShowDlgBar refills the shared buffers and starts
 * typeText under a new number from `message_`. A routine left from an earlier message finds that
 * its number no longer matches and stops before it can add letters to the new text.
 */
#include "rewards/SelfTypingMessage.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {

void SelfTypingMessage::onEnable() {
  setActive(*this, &SelfTypingMessage::Button, false);
  ShowDlgBar(My_Massage);
}

void SelfTypingMessage::ShowDlgBar(std::string Massage_input) {
  engine().setTimeScale(0);
  with(*this, &SelfTypingMessage::typeWriter, [](AudioSource& s) { s.play(); });
  // Kept in a member because the routine goes on reading it after ShowDlgBar has returned and its
  // parameter is gone.
  mText.assign(Massage_input.begin(), Massage_input.end());
  Complete_Text.clear();
  with(*this, &SelfTypingMessage::Show_Text, [&](Text& t) {
    t.text.clear();
    t.whole = Massage_input;
    t.setEnabled(true);
  });
  startRoutine(typeText(++message_));
}

// The first step runs inside ShowDlgBar and gives the time scale back at once. One second
// after the last letter `wait` shows the button. A replaced message's routine ends quietly.
Routine SelfTypingMessage::typeText(std::uint64_t message) {
  engine().setTimeScale(1);
  // Goes one step past the last letter: for "Hi", steps 0 and 1 type and step 2 books `wait`. An
  // empty message books it in the first step.
  for (std::size_t i = 0; i <= mText.size(); ++i) {
    if (message != message_) co_return;
    if (i == mText.size()) {
      invoke(&SelfTypingMessage::wait, 1);
    } else {
      Complete_Text += mText[i];
      with(*this, &SelfTypingMessage::Show_Text, [this](Text& t) { t.text = Complete_Text; });
    }
    // A TimePause of 0.5 puts letters 0.05 s apart; the step that books `wait` also comes one such
    // pause after the last letter.
    co_await WaitSeconds{TimePause / 10};
  }
}

void SelfTypingMessage::wait() {
  setActive(*this, &SelfTypingMessage::Button, true);
  with(*this, &SelfTypingMessage::typeWriter, [](AudioSource& s) { s.stop(); });
}

void SelfTypingMessage::bind(TypeBuilder<SelfTypingMessage>& t) {
  t.field("My_Massage", &SelfTypingMessage::My_Massage);
  t.field("typeWriter", &SelfTypingMessage::typeWriter);
  t.field("TimePause", &SelfTypingMessage::TimePause);
  t.field("Show_Text", &SelfTypingMessage::Show_Text);
  t.field("Button", &SelfTypingMessage::Button);
  t.field("Complete_Text", &SelfTypingMessage::Complete_Text);
  t.op("ShowDlgBar", &SelfTypingMessage::ShowDlgBar);
  t.op("wait", &SelfTypingMessage::wait);
}

}  // namespace hh
