/*
 * Publishes the holder in `insT`, where a later one replaces it.
 */
#include "rewards/CoinPart.h"

#include "core/TypeBuilder.h"

namespace hh {

void CoinPart::awake() {
  insT = this;
  setActive(*this, &CoinPart::Par, false);
}

void CoinPart::bind(TypeBuilder<CoinPart>& t) {
  t.field("Par", &CoinPart::Par);
}

}  // namespace hh
