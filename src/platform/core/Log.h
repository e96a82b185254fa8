#pragma once
// The game's debug log and error log. Lines are kept in order for the driver's `log` command and
// tests, and echoed to standard error. Safe to call from any thread.

#include <string>
#include <string_view>
#include <vector>

namespace hh {

struct LogLine {
  bool error = false;
  std::string text;
};

class Log {
 public:
  static void debug(std::string_view text);
  static void error(std::string_view text);
  // Every line written since the previous drain, oldest first.
  static std::vector<LogLine> drain();
  // Turns the echo to standard error on or off (tests keep their output quiet).
  static void setEcho(bool on);
};

}  // namespace hh
