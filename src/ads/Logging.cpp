#include "ads/Logging.h"

#include "platform/Log.h"

namespace hh {

void Logging::Log(std::string_view message) {
  ::hh::Log::debug(message);
}

}  // namespace hh
