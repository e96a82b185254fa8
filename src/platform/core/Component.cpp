#include "core/Component.h"

#include "core/GameObject.h"
#include "core/TypeBuilder.h"

namespace hh {

Transform& Component::transform() const {
  return object_->transform();
}
Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  enabledChanged();
}

void Component::bind(TypeBuilder<Component>& t) {
  t.property("enabled", &Component::enabled, &Component::setEnabled);
}

}  // namespace hh
