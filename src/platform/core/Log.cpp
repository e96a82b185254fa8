/*
 * Debug and error lines go through one write() into a bounded, mutex-guarded queue, which drain()
 * empties along with its count of dropped lines. The echo is printed under the same lock, so lines
 * reach standard error in queue order.
 */
#include "core/Log.h"

#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

namespace hh {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::size_t dropped = 0;
  bool echo = true;
};

LogState& state() {
  static LogState s;
  return s;
}

void write(bool error, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({error, std::string(text.substr(0, Log::kLineBytes))});
  // After 2003 writes without a drain, 2000 lines remain and dropped is 3.
  if (s.lines.size() > Log::kKeptLines) {
    s.lines.pop_front();
    ++s.dropped;
  }
  if (s.echo) {
    // The echo prints the whole text, not the cut copy; the explicit length is needed because a
    // string_view may lack a terminating zero.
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
  std::vector<LogLine> out;
  out.reserve(s.lines.size() + 1);
  if (s.dropped > 0) {
    out.push_back({false, "(" + std::to_string(s.dropped) + " earlier log lines dropped)"});
  }
  out.insert(out.end(), std::make_move_iterator(s.lines.begin()),
             std::make_move_iterator(s.lines.end()));
  s.lines.clear();
  s.dropped = 0;
  return out;
}

void Log::setEcho(bool on) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

}  // namespace hh
