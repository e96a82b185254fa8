/*
 * Keeps each key's value in one map entry that holds either an integer or a string. Setters
 * replace the entry whatever kind it held, and the typed getters read a missing key or the other
 * kind as 0 or an empty string.
 */
#include "core/MemoryPreferences.h"

namespace hh {

std::int32_t MemoryPreferences::getInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  // get_if gives null for a string entry, where std::get would throw.
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : 0;
}

std::string MemoryPreferences::getString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string();
}

void MemoryPreferences::setInt(const std::string& key, std::int32_t value) {
  values_.insert_or_assign(key, value);
}

void MemoryPreferences::setString(const std::string& key, const std::string& value) {
  values_.insert_or_assign(key, value);
}

std::optional<std::string> MemoryPreferences::setAll(
    const std::map<std::string, PrefValue>& values) {
  for (const auto& [key, value] : values)
    values_.insert_or_assign(key, value);
  // nullopt means success, as there is no disk to refuse the values.
  return std::nullopt;
}

bool MemoryPreferences::hasKey(const std::string& key) const {
  return values_.contains(key);
}

std::map<std::string, PrefValue> MemoryPreferences::dump() const {
  return values_;
}

std::unique_ptr<Preferences> makeMemoryPreferences() {
  return std::make_unique<MemoryPreferences>();
}

}  // namespace hh
