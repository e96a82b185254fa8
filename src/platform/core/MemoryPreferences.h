#pragma once
// Preferences held in a map and nothing else. Used directly by unit tests, as the read mirror of
// the SQLite store, and as the fallback when no file can be used at all.

#include <cstdint>
#include <map>
#include <string>

#include "core/Preferences.h"

namespace hh {

class MemoryPreferences final : public Preferences {
 public:
  std::int32_t getInt(const std::string& key) const override;
  std::string getString(const std::string& key) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  // Always saved: memory is all this store has.
  std::optional<std::string> setAll(const std::map<std::string, PrefValue>& values) override;
  std::optional<std::string> unsaved() const override { return std::nullopt; }
  std::size_t unsavedCount() const override { return 0; }
  void retrySaving() override {}
  bool hasKey(const std::string& key) const override;
  std::map<std::string, PrefValue> dump() const override;
  const std::map<std::string, PrefValue>& values() const { return values_; }

 private:
  std::map<std::string, PrefValue> values_;
};

}  // namespace hh
