#include "flow/ActiveSwitch.h"

#include "platform/GameObject.h"
#include "platform/TypeBuilder.h"

namespace hh {

void ActiveSwitch::SetActive(bool active) {
  gameObject().setActive(active);
}

void ActiveSwitch::bind(TypeBuilder<ActiveSwitch>& t) {
  t.op("SetActive", &ActiveSwitch::SetActive);
}

}  // namespace hh
