/*
 * Puts a fixed word in a label at start; on request it saves the label's current text to the
 * preferences and logs the value read back from there.
 */
#include "world/teststring.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"
#include "world/WorldKeys.h"

namespace hh {

void teststring::start() {
  with(*this, &teststring::_text, [](Text& t) { t.text = "Orvel"; });
}

void teststring::_gettext() {
  with(*this, &teststring::_text, [this](Text& t) {
    Preferences& p = engine().prefs();
    p.setString(keys::kProbeText, t.text);
    Log::debug(p.getString(keys::kProbeText));
  });
}

void teststring::bind(TypeBuilder<teststring>& t) {
  t.field("_text", &teststring::_text);
  t.op("_gettext", &teststring::_gettext);
}

}  // namespace hh
