#pragma once
// The game's debug log and error log. Lines are kept in order for the driver's `log` command and
// tests, and echoed to standard error. Safe to call from any thread.
//
// Only a recent window is kept (kKeptLines lines, long lines cut at kLineBytes), so a long session
// that never drains the log uses bounded memory; the first line of a drain tells how many older
// lines were dropped.

#include <cstddef>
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
  static constexpr std::size_t kKeptLines = 2000;
  static constexpr std::size_t kLineBytes = 2000;

  static void debug(std::string_view text);
  static void error(std::string_view text);
  // The lines written since the previous drain, oldest first: all of them, or a debug line
  // "(N earlier log lines dropped)" followed by the newest kKeptLines.
  static std::vector<LogLine> drain();
  // Turns the echo to standard error on or off (tests keep their output quiet).
  static void setEcho(bool on);
};

}  // namespace hh
