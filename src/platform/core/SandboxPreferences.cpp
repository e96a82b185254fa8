/*
 * Layers an optional in-memory store over the real one: while it exists, writes go there and reads
 * try it first, key by key. Ending the sandbox destroys that layer, which uncovers the real
 * store's values again.
 */
#include "core/SandboxPreferences.h"

namespace hh {

void SandboxPreferences::setSandboxed(bool on) {
  if (on) {
    // Turning it on while already on also starts over with an empty layer.
    kept_.emplace();
  } else {
    kept_.reset();
  }
}

std::int32_t SandboxPreferences::getInt(const std::string& key) const {
  // hasKey() decides, not the value, so a 0 written in the sandbox still hides a stored 5.
  return kept_ && kept_->hasKey(key) ? kept_->getInt(key) : store_->getInt(key);
}

std::string SandboxPreferences::getString(const std::string& key) const {
  return kept_ && kept_->hasKey(key) ? kept_->getString(key) : store_->getString(key);
}

void SandboxPreferences::setInt(const std::string& key, std::int32_t value) {
  if (kept_) {
    kept_->setInt(key, value);
  } else {
    store_->setInt(key, value);
  }
}

void SandboxPreferences::setString(const std::string& key, const std::string& value) {
  if (kept_) {
    kept_->setString(key, value);
  } else {
    store_->setString(key, value);
  }
}

std::optional<std::string> SandboxPreferences::setAll(
    const std::map<std::string, PrefValue>& values) {
  return kept_ ? kept_->setAll(values) : store_->setAll(values);
}

bool SandboxPreferences::hasKey(const std::string& key) const {
  return (kept_ && kept_->hasKey(key)) || store_->hasKey(key);
}

std::map<std::string, PrefValue> SandboxPreferences::dump() const {
  std::map<std::string, PrefValue> all = store_->dump();
  if (kept_) {
    // Kept values are laid over the copy last so that they win for shared keys.
    for (const auto& [key, value] : kept_->values())
      all.insert_or_assign(key, value);
  }
  return all;
}

}  // namespace hh
