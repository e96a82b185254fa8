#pragma once
// The ad layer's debug log: one line per call, into the game's debug log.

#include <string_view>

namespace hh {

class Logging {
 public:
  Logging() = delete;
  static void Log(std::string_view message);
};

}  // namespace hh
