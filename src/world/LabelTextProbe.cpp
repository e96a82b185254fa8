/*
 * Passes a label's text through the preferences, so that the log shows what the store gives back
 * and not merely what the label holds.
 */
#include "world/LabelTextProbe.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "ui/Text.h"
#include "world/WorldKeys.h"

namespace hh {

void LabelTextProbe::start() {
  // Replaces the label's earlier text, so _gettext stores this word unless the label has changed
  // since.
  with(*this, &LabelTextProbe::_text, [](Text& t) { t.text = "Orvel"; });
}

void LabelTextProbe::_gettext() {
  with(*this, &LabelTextProbe::_text, [this](Text& t) {
    Preferences& p = engine().prefs();
    p.setString(keys::kProbeText, t.text);
    Log::debug(p.getString(keys::kProbeText));
  });
}

void LabelTextProbe::bind(TypeBuilder<LabelTextProbe>& t) {
  t.field("_text", &LabelTextProbe::_text);
  t.op("_gettext", &LabelTextProbe::_gettext);
}

}  // namespace hh
