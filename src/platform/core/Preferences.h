#pragma once
// The durable preferences store: case-sensitive keys to 32-bit integers or strings.
// An absent integer reads 0, an absent string "". Nothing is ever deleted.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace hh {

using PrefValue = std::variant<std::int32_t, std::string>;

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual std::int32_t getInt(const std::string& key) const = 0;
  virtual std::string getString(const std::string& key) const = 0;
  // Each write is durable when it returns: a crash of the game afterwards loses nothing.
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  // True when the key was ever written (as either kind).
  virtual bool hasKey(const std::string& key) const = 0;
  // Every stored key with its value, sorted by key.
  virtual std::map<std::string, PrefValue> dump() const = 0;
};

// Preferences kept in memory only, for unit tests.
std::unique_ptr<Preferences> makeMemoryPreferences();

}  // namespace hh
