#pragma once
// Reads the game's data files: JSON with // and /* */ comments. Remembers the line on which
// every object starts, so errors found later can name file and line.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include "core/ErrorText.h"

namespace hh {

// Bad game data, with "file:line: what is wrong" as its message.
class DataError : public TextError {
 public:
  using TextError::TextError;
};

// A parsed file. Lines are remembered by the address of each object's storage,
// which stays put when the document moves, so a document is moved, never copied.
struct JsonDocument {
  JsonDocument() = default;
  JsonDocument(JsonDocument&&) = default;
  JsonDocument& operator=(JsonDocument&&) = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  std::string file;
  nlohmann::json root;
  std::unordered_map<const void*, int> lines;

  // First line of an object of this document; 1 for anything else.
  int lineOf(const nlohmann::json& node) const;
  // "file:line: message" as a DataError, the line being that of `near`.
  [[noreturn]] void fail(const nlohmann::json& near, const std::string& message) const;
};

// Parses `text`; a syntax error throws DataError naming file, line and column.
JsonDocument parseJsonText(std::string_view text, std::string file);
// The largest data file the game reads.
inline constexpr std::size_t kMaxDataFileBytes = 16 * 1024 * 1024;

// Reads and parses a file; a missing or unreadable file, anything but a regular file (a FIFO, a
// device) and a file larger than kMaxDataFileBytes throw DataError.
JsonDocument readJsonFile(const std::string& path);
// readJsonFile() for `relative` in the folder `dataDir`, after following every link in its path:
// a file that then lies outside the folder throws DataError too.
JsonDocument readDataFile(const std::string& dataDir, const std::string& relative);

}  // namespace hh
