#include "world/Off_Park.h"

#include "core/TypeBuilder.h"

namespace hh {

void Off_Park::onEnable() {
  // Filled in with the truck's type.
}

void Off_Park::bind(TypeBuilder<Off_Park>&) {}

}  // namespace hh
