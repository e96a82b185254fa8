/*
 * Checks and converts the values of a single step: a caller builds a reader on the step's JSON,
 * picks the rule with action(), then pulls out numbers and references, and the first bad value
 * ends the read by throwing.
 */
#include "core/StepReader.h"

#include <cmath>

namespace hh {

// Keeps references to step and ctx, so both must outlive the reader. The index counts from 0 and
// messages from 1: index 2 gives "step 3".
StepReader::StepReader(const json& step, std::size_t index, const FieldContext& ctx)
    : step_(step), ctx_(ctx), where_("step " + std::to_string(index + 1)) {}

void StepReader::fail(const std::string& what) const {
  throw FieldError(where_ + ": " + what);
}

std::string StepReader::doName() const {
  return step_.contains("do") && step_["do"].is_string() ? step_["do"].get<std::string>() : "";
}

bool StepReader::isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys) {
    if (key == k) return true;
  }
  return false;
}

std::optional<float> StepReader::number(const char* key, bool (*accept)(double),
                                        const char* rule) const {
  if (!step_.contains(key)) return std::nullopt;
  const json& v = step_[key];
  // The type test comes first because get<double>() throws the JSON library's own error on a
  // non-number; `accept` sees finite values only.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || !accept(v.get<double>())) {
    fail(std::string("'") + key + "' must be " + rule);
  }
  return v.get<float>();
}

ObjectRef StepReader::object(const char* key, bool required) const {
  if (!step_.contains(key)) {
    if (required) fail(std::string("'") + key + "' is required: an object path");
    return {};
  }
  try {
    return FieldCodec<ObjectRef>::fromJson(step_[key], ctx_);
  } catch (const FieldError& e) {
    fail(std::string("'") + key + "': " + e.what());
  }
}

}  // namespace hh
