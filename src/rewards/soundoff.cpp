#include "rewards/soundoff.h"

#include "core/TypeBuilder.h"

namespace hh {

void soundoff::onEnable() {
  for (const ObjectRef& o : Array) {
    setActive(o, false, "soundoff: Array");
  }
}

void soundoff::bind(TypeBuilder<soundoff>& t) {
  t.field("Array", &soundoff::Array);
}

}  // namespace hh
