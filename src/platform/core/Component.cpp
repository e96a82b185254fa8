/*
 * Links a component to its object's transform and engine, switches it on and off, and names its
 * bound fields. The transform and engine can be reached only once the component is attached.
 */
#include "core/Component.h"

#include "core/Check.h"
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
  // Stored before the hook runs, so an override sees the new value through enabled().
  enabled_ = enabled;
  enabledChanged();
}

void Component::bind(TypeBuilder<Component>& t) {
  t.property("enabled", &Component::enabled, &Component::setEnabled);
}

std::string boundFieldName(const Component& owner, const void* fieldAddress) {
  HH_CHECK(owner.attached(),
           "a missing reference of a component on no object was named by its "
           "field; name it only once the component is attached");
  const TypeInfo& type = owner.type();
  for (const FieldInfo& f : type.fields) {
    // Fields are matched by address, so fieldAddress must point into this very owner, not into a
    // copy.
    if (f.address && f.address(owner) == fieldAddress) return type.name + ": " + f.name;
  }
  HH_CHECK(false, "the type " + type.name +
                      " binds no field at the member whose missing reference was named; bind "
                      "it with t.field(\"name\", &Class::member) in its bind()");
  return type.name;
}

}  // namespace hh
