/*
 * Lets scene bindings call SetActive by name to switch the component's own object.
 */
#include "flow/ActiveSwitch.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"

namespace hh {

void ActiveSwitch::SetActive(bool active) {
  gameObject().setActive(active);
}

void ActiveSwitch::bind(TypeBuilder<ActiveSwitch>& t) {
  t.op("SetActive", &ActiveSwitch::SetActive);
}

}  // namespace hh
