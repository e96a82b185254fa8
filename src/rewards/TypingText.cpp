/*
 * Types a message into the label through a routine that goes on across frames after ShowDlgBar
 * returns, then calls strtscene. ShowDlgBar raises message_ and hands the new number to its
 * routine; a routine holding an older number ends itself.
 */
#include "rewards/TypingText.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {

void TypingText::awake() {
  type = this;
}

void TypingText::ShowDlgBar(std::string messege) {
  CharText.assign(messege.begin(), messege.end());
  Complete_Text.clear();
  DlgBar_Text.with("TypingText.ShowDlgBar: DlgBar_Text", [&](Text& t) {
    t.text.clear();
    t.whole = messege;
    t.setEnabled(true);
  });
  typing_ = true;
  startRoutine(typeText(++message_));
}

// Types CharText one letter per pause, the first at once. A routine whose message has been
// replaced by a newer ShowDlgBar ends without touching the text.
Routine TypingText::typeText(std::uint64_t message) {
  // The loop runs once past the last letter, so a final pause follows the text: "Hi" takes three
  // pauses, an empty message one.
  for (std::size_t i = 0; i <= CharText.size(); ++i) {
    if (message != message_) co_return;
    if (i < CharText.size()) {
      Complete_Text += CharText[i];
      DlgBar_Text.with("TypingText: DlgBar_Text", [this](Text& t) { t.text = Complete_Text; });
    }
    co_await WaitSeconds{TimePause};
  }
  if (message != message_) co_return;
  typing_ = false;
  strtscene();
}

bool TypingText::typing() const {
  // typing_ is cleared at the routine's normal end, so the routine count is needed to report false
  // if the routine was stopped earlier.
  return typing_ && attached() && engine().scheduler().routineCount(*this) > 0;
}

void TypingText::strtscene() {
  if (!cuton) return;
  if (cutScene) {
    cutScene();
  } else {
    Log::debug("TypingText.strtscene: no cut scene to start");
  }
}

void TypingText::bind(TypeBuilder<TypingText>& t) {
  t.field("TimePause", &TypingText::TimePause);
  t.field("DlgBar_Text", &TypingText::DlgBar_Text);
  t.field("Complete_Text", &TypingText::Complete_Text);
  t.field("cuton", &TypingText::cuton);
  t.readonly("typing", &TypingText::typing);
  t.op("ShowDlgBar", &TypingText::ShowDlgBar);
  t.op("strtscene", &TypingText::strtscene);
}

}  // namespace hh
