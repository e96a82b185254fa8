#include "scene/Settings.h"

#include <filesystem>

#include "scene/JsonText.h"

namespace hh {

Settings& Settings::global() {
  static Settings settings;
  return settings;
}

void Settings::load(const std::string& path) {
  values_ = nlohmann::json::object();  // nothing of an earlier load stays
  if (!std::filesystem::exists(path)) return;
  JsonDocument doc = readJsonFile(path);
  if (!doc.root.is_object()) doc.fail(doc.root, "the settings file is one { ... } object");
  values_ = std::move(doc.root);
}

const nlohmann::json& Settings::at(const std::string& key) const {
  static const nlohmann::json none;
  const nlohmann::json* at = &values_;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t dot = key.find('.', start);
    std::string part =
        key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!at->is_object() || !at->contains(part)) return none;
    at = &(*at)[part];
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return *at;
}

std::string Settings::string(const std::string& key) const {
  const nlohmann::json& v = at(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

double Settings::number(const std::string& key, double fallback) const {
  const nlohmann::json& v = at(key);
  return v.is_number() ? v.get<double>() : fallback;
}

}  // namespace hh
