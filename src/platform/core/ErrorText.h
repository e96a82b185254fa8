#pragma once
// Error messages quote the data they refuse, which may hold any byte. std::exception::what() is
// read as a C string, so an embedded NUL would end the message there: the game's error types
// show it as "\0" instead.

#include <stdexcept>
#include <string>

namespace hh {

inline std::string withVisibleNuls(const std::string& text) {
  if (text.find('\0') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

// A runtime_error whose message keeps every byte: the base of the game's error types.
class TextError : public std::runtime_error {
 public:
  explicit TextError(const std::string& message) : std::runtime_error(withVisibleNuls(message)) {}
  explicit TextError(const char* message) : std::runtime_error(message) {}
};

}  // namespace hh
