/*
 * Holds one JSON object and answers dotted-key queries on it. load() stores a file only after its
 * addresses have passed the check. string() and number() both go through at(), which gives a null
 * value for a missing path, so an absent key and a value of the wrong type end in the same
 * fallback. A reference from at() may point into the stored object, so it should not be kept
 * across a load() or setForTests().
 */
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
  if (auto urls = doc.root.find("urls"); urls != doc.root.end()) {
    if (!urls->is_object()) doc.fail(doc.root, "'urls' maps page names to web addresses");
    for (const auto& [name, url] : urls->items()) {
      if (!url.is_string() || !isWebAddress(url.get<std::string>())) {
        doc.fail(*urls, "'urls." + name + "' must be an http or https address, not " +
                            url.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      }
    }
  }
  // Stored last: a file that fails above leaves the settings empty, not half read.
  values_ = std::move(doc.root);
}

const nlohmann::json& Settings::at(const std::string& key) const {
  // Static, so that the returned reference outlives the call.
  static const nlohmann::json none;
  const nlohmann::json* at = &values_;
  std::size_t start = 0;
  // For "urls.privacy" the first pass steps into "urls" and sets start to 5; the second takes
  // "privacy" and stops.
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

bool Settings::isWebAddress(const std::string& url) {
  std::size_t host = 0;
  if (url.starts_with("https://")) {
    host = 8;
  } else if (url.starts_with("http://")) {
    host = 7;
  } else {
    return false;
  }
  if (url.size() <= host || url[host] == '/') return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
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
