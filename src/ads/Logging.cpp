/*
 * Forwards to the class ::hh::Log, qualified because plain Log names this method.
 */
#include "ads/Logging.h"

#include "core/Log.h"

namespace hh {

void Logging::Log(std::string_view message) {
  ::hh::Log::debug(message);
}

}  // namespace hh
