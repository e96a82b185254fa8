/*
 * Fills in a message, shows the popup and schedules its own hiding. ShowLevel only builds the text
 * and hands it to Show, so both share one timer. At most one "Hide" call is meant to be pending,
 * which is why Show and Hide both cancel first.
 */
#include "flow/UnlockHint.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {
namespace {

void replace(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so the replacement is not scanned again. `what`
  // must not be empty, or the loop would not end.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

void UnlockHint::Show(const std::string& text) {
  with(*this, &UnlockHint::message, [&](Text& t) { t.text = text; });
  setActive(*this, &UnlockHint::popup, true);
  // A call left from the previous message would close this one early.
  cancelInvoke("Hide");
  invoke("Hide", seconds);
}

void UnlockHint::ShowLevel(int level) {
  std::string text = levelText;
  // Level 5 with the default text gives "Finish level 4 to open level 5."
  replace(text, "{before}", std::to_string(level - 1));
  replace(text, "{level}", std::to_string(level));
  Show(text);
}

void UnlockHint::Hide() {
  cancelInvoke("Hide");
  setActive(*this, &UnlockHint::popup, false);
}

void UnlockHint::bind(TypeBuilder<UnlockHint>& t) {
  t.field("popup", &UnlockHint::popup);
  t.field("message", &UnlockHint::message);
  t.field("seconds", &UnlockHint::seconds);
  t.field("levelText", &UnlockHint::levelText);
  t.op("Show", &UnlockHint::Show);
  t.op("ShowLevel", &UnlockHint::ShowLevel);
  t.op("Hide", &UnlockHint::Hide);
}

}  // namespace hh
