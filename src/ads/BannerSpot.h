#pragma once
// A marker on the objects that stand where a small banner shows; it does nothing itself.

#include "core/Behaviour.h"

namespace hh {

class BannerSpot : public Behaviour {
 public:
  static void bind(TypeBuilder<BannerSpot>&) {}
};

}  // namespace hh
