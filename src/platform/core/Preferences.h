#pragma once
// The durable preferences store: case-sensitive keys to 32-bit integers or strings.
// An absent integer reads 0, an absent string "". Nothing is ever deleted.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace hh {

using PrefValue = std::variant<std::int32_t, std::string>;

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual std::int32_t getInt(const std::string& key) const = 0;
  virtual std::string getString(const std::string& key) const = 0;
  // Each write is durable when it returns: a crash of the game afterwards loses nothing. A write
  // the disk refuses (full, read-only, failing) is kept in memory, reported once in the log and
  // saved by a later write or retrySaving(); unsaved() tells meanwhile.
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  // Writes every value durably in one step, or none of them: on failure nothing changes, in
  // memory either, and the reason comes back.
  virtual std::optional<std::string> setAll(const std::map<std::string, PrefValue>& values) = 0;
  // Why some values are held in memory only, or nullopt when everything written is saved.
  virtual std::optional<std::string> unsaved() const = 0;
  // How many keys are held in memory only (0 when unsaved() is nullopt).
  virtual std::size_t unsavedCount() const = 0;
  // Tries again to save the values held in memory only; cheap when there are none. The engine
  // calls it at the start of every frame.
  virtual void retrySaving() = 0;
  // True when the key was ever written (as either kind).
  virtual bool hasKey(const std::string& key) const = 0;
  // Every stored key with its value, sorted by key.
  virtual std::map<std::string, PrefValue> dump() const = 0;
};

// Preferences kept in memory only, for unit tests.
std::unique_ptr<Preferences> makeMemoryPreferences();

}  // namespace hh
