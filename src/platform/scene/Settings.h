#pragma once
// The game's settings file (data/settings.json): external addresses, ad-unit strings and other
// values that are configuration rather than code. Read once at start-up; read-only afterwards.

#include <nlohmann/json.hpp>
#include <string>

namespace hh {

class Settings {
 public:
  // The process-wide settings (empty until load()).
  static Settings& global();

  // Reads a JSON object from `path` in place of what was loaded before; a missing file leaves
  // the settings empty. Throws DataError when the file is malformed, or when an address under
  // "urls" is not a web address (see isWebAddress): those go to the system's opener.
  void load(const std::string& path);
  void setForTests(nlohmann::json values) { values_ = std::move(values); }

  // The string at a dotted key ("urls.privacy"), or "" when absent or not a string.
  std::string string(const std::string& key) const;
  // The number at a dotted key, or `fallback`.
  double number(const std::string& key, double fallback = 0) const;
  const nlohmann::json& at(const std::string& key) const;

  // True for an "http://" or "https://" address with a host and no spaces or control bytes:
  // the only kind the game hands to the system's URL opener.
  static bool isWebAddress(const std::string& url);

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace hh
