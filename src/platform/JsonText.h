#pragma once
// Reads the game's data files: JSON with // and /* */ comments. Remembers the line on which
// every object and array starts, so errors found later can name file and line.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hh {

// Bad game data, with "file:line: what is wrong" as its message.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonDocument {
  std::string file;
  nlohmann::json root;
  // JSON pointer ("/objects/0/components/1") of each object or array → its first line.
  std::unordered_map<std::string, int> lines;

  // Line of the value at `pointer`, or of its nearest enclosing object or array.
  int lineOf(std::string_view pointer) const;
  // "file:line: message" as a DataError.
  [[noreturn]] void fail(std::string_view pointer, const std::string& message) const;
};

// Parses `text`; a syntax error throws DataError naming file, line and column.
JsonDocument parseJsonText(std::string_view text, std::string file);
// Reads and parses a file; a missing or unreadable file throws DataError.
JsonDocument readJsonFile(const std::string& path);

// One step of a JSON pointer: "/objects" + 3 → "/objects/3".
std::string childPointer(std::string_view parent, std::string_view key);
std::string childPointer(std::string_view parent, std::size_t index);

}  // namespace hh
