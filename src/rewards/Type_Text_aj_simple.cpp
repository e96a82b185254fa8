/*
 * Reveals a message one letter at a time and then offers a button. Activation passes `My_Massage`
 * to ShowDlgBar, which others may also call with a text of their own. Each call takes a new number
 * from `message_`, and typeText compares its own with it after every pause, so only the latest
 * message goes on typing.
 */
#include "rewards/Type_Text_aj_simple.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {

void Type_Text_aj_simple::onEnable() {
  // The last run may have ended with the button showing.
  setActive(*this, &Type_Text_aj_simple::Button, false);
  ShowDlgBar(My_Massage);
}

void Type_Text_aj_simple::ShowDlgBar(std::string Massage_input) {
  engine().setTimeScale(0);
  with(*this, &Type_Text_aj_simple::typeWriter, [](AudioSource& s) { s.play(); });
  // The routine outlives this call and its parameter, so it types from this member copy.
  mText.assign(Massage_input.begin(), Massage_input.end());
  Complete_Text.clear();
  with(*this, &Type_Text_aj_simple::Show_Text, [&](Text& t) {
    t.text.clear();
    t.whole = Massage_input;
    t.setEnabled(true);
  });
  startRoutine(typeText(++message_));
}

// The first step runs inside ShowDlgBar and gives the time scale back at once. One second
// after the last letter `wait` shows the button. A replaced message's routine ends quietly.
Routine Type_Text_aj_simple::typeText(std::uint64_t message) {
  engine().setTimeScale(1);
  // The extra step at the end books the button: "Go" takes steps 0 and 1 for letters and 2 for
  // `wait`, and an empty text goes straight to it.
  for (std::size_t i = 0; i <= mText.size(); ++i) {
    // Checked before the buffers are touched, since by now they may hold a newer message.
    if (message != message_) co_return;
    if (i == mText.size()) {
      invoke(&Type_Text_aj_simple::wait, 1);
    } else {
      Complete_Text += mText[i];
      with(*this, &Type_Text_aj_simple::Show_Text, [this](Text& t) { t.text = Complete_Text; });
    }
    // With TimePause at 1 the next letter comes after 0.1 s of scaled time, which is why the scale
    // has to be 1 again by now.
    co_await WaitSeconds{TimePause / 10};
  }
}

void Type_Text_aj_simple::wait() {
  setActive(*this, &Type_Text_aj_simple::Button, true);
  with(*this, &Type_Text_aj_simple::typeWriter, [](AudioSource& s) { s.stop(); });
}

void Type_Text_aj_simple::bind(TypeBuilder<Type_Text_aj_simple>& t) {
  t.field("My_Massage", &Type_Text_aj_simple::My_Massage);
  t.field("typeWriter", &Type_Text_aj_simple::typeWriter);
  t.field("TimePause", &Type_Text_aj_simple::TimePause);
  t.field("Show_Text", &Type_Text_aj_simple::Show_Text);
  t.field("Button", &Type_Text_aj_simple::Button);
  t.field("Complete_Text", &Type_Text_aj_simple::Complete_Text);
  t.op("ShowDlgBar", &Type_Text_aj_simple::ShowDlgBar);
  t.op("wait", &Type_Text_aj_simple::wait);
}

}  // namespace hh
