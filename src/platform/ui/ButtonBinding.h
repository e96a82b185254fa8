#pragma once
// One binding of a button's lists (ui/Button.h): what a tap, a press or a release calls, read
// from { "target": "Path/To/Object", "call": "TypeName.Operation", "arg": 3 }.

#include <nlohmann/json.hpp>
#include <string>

#include "core/Component.h"
#include "core/Handle.h"

namespace hh {

struct OpInfo;
struct TypeInfo;

struct ButtonBinding {
  Ref<Component> target;  // empty for a binding found by type at tap time
  const TypeInfo* type = nullptr;
  std::string call;  // "TypeName.Operation", kept for reading back
  const OpInfo* op = nullptr;
  nlohmann::json arg;
};

}  // namespace hh
