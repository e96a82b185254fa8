// Every game behaviour, listed once, by subsystem.

#include "platform/TypeBuilder.h"

namespace hh {

void registerGameTypes() {
  registerPlatformTypes();
}

}  // namespace hh
