#pragma once
// A store in front of the real one that can be switched to keep every write to itself. While
// sandboxed, reads see the writes made since over the real store's values, and the real store is
// not written at all; switching back drops those writes. Playing a level to show how it is done
// runs sandboxed, so the play leaves the player's saves exactly as they were. Not sandboxed, it
// passes everything straight to the real store.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/MemoryPreferences.h"
#include "core/Preferences.h"

namespace hh {

class SandboxPreferences final : public Preferences {
 public:
  explicit SandboxPreferences(std::unique_ptr<Preferences> store) : store_(std::move(store)) {}

  void setSandboxed(bool on);
  bool sandboxed() const { return kept_.has_value(); }

  std::int32_t getInt(const std::string& key) const override;
  std::string getString(const std::string& key) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  std::optional<std::string> setAll(const std::map<std::string, PrefValue>& values) override;
  std::optional<std::string> unsaved() const override { return store_->unsaved(); }
  std::size_t unsavedCount() const override { return store_->unsavedCount(); }
  void retrySaving() override { store_->retrySaving(); }
  bool hasKey(const std::string& key) const override;
  std::map<std::string, PrefValue> dump() const override;

 private:
  std::unique_ptr<Preferences> store_;
  std::optional<MemoryPreferences> kept_;  // the writes made while sandboxed
};

}  // namespace hh
