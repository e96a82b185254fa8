#include "rewards/CoinPart.h"

#include "platform/TypeBuilder.h"

namespace hh {

void CoinPart::awake() {
  insT = this;
  Par.with("CoinPart: Par", [](GameObject& o) { o.setActive(false); });
}

void CoinPart::bind(TypeBuilder<CoinPart>& t) {
  t.field("Par", &CoinPart::Par);
}

}  // namespace hh
