#include "core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace hh {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  bool echo = true;
};

LogState& state() {
  static LogState s;
  return s;
}

void write(bool error, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({error, std::string(text)});
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
  }
}

}  // namespace

void Log::debug(std::string_view text) {
  write(false, text);
}
void Log::error(std::string_view text) {
  write(true, text);
}

std::vector<LogLine> Log::drain() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.lines, {});
}

void Log::setEcho(bool on) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

}  // namespace hh
