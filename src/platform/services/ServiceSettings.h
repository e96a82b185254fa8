#pragma once
// A simulated service's section of the settings, applied once at start: the service's own
// `configure` throws std::invalid_argument naming the field that is wrong, which becomes a
// DataError behind `prefix` (the settings' path), so a bad file names the setting to fix.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "scene/JsonText.h"

namespace hh {

template <class Configure>
void applySettingsSection(const nlohmann::json& section, const std::string& prefix,
                          Configure configure) {
  if (section.is_null()) return;
  try {
    configure(section);
  } catch (const std::invalid_argument& e) {
    throw DataError(prefix + e.what());
  }
}

}  // namespace hh
