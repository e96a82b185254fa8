#pragma once
// Reads one step of a step list (core/StepListField.h) written as {"do": ACTION, ...}: its
// action from a table of rules, the keys that action allows, and the values. Every problem is a
// FieldError naming the step, then its action and the key: "step 3 (walk): 'to' is required".

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/TypeBuilder.h"

namespace hh {

class StepReader {
 public:
  StepReader(const json& step, std::size_t index, const FieldContext& ctx);

  // The rule (a struct with `name` and a set of `keys`) whose name is the step's "do", or a
  // failure saying `choices`. From then on failures name the action too. A key other than
  // "do", the rule's `keys` and `common` fails as unknown.
  template <class Rule, std::size_t N>
  const Rule& action(const std::array<Rule, N>& rules, const std::string& choices,
                     std::initializer_list<std::string_view> common = {}) {
    if (!step_.is_object()) fail("a step is an object {\"do\": ACTION, ...}");
    const Rule* found = nullptr;
    for (const Rule& r : rules) {
      if (doName() == r.name) found = &r;
    }
    if (!found) fail("\"do\" must be " + choices);
    where_ += " (" + std::string(found->name) + ")";
    for (const auto& [key, value] : step_.items()) {
      if (key != "do" && !found->keys.contains(key) && !isOneOf(key, common)) {
        fail("unknown key '" + key + "'");
      }
    }
    return *found;
  }

  [[noreturn]] void fail(const std::string& what) const;

  bool has(const char* key) const { return step_.contains(key); }
  const json& at(const char* key) const { return step_[key]; }
  const FieldContext& context() const { return ctx_; }

  // The number under `key`, nullopt without one; a value that is no finite number or that
  // `accept` refuses fails with "'key' must be " + `rule`.
  std::optional<float> number(const char* key, bool (*accept)(double), const char* rule) const;

  // The object at the path under `key`; without the key an empty reference, or with
  // `required` a failure. A null path is a missing reference, reported where the step runs.
  ObjectRef object(const char* key, bool required = false) const;

  // The C under the path at `key` (a path to an object that carries one), or a failure.
  template <class C>
  Ref<C> component(const char* key) const {
    try {
      return FieldCodec<Ref<C>>::fromJson(step_[key], ctx_);
    } catch (const FieldError& e) {
      fail(std::string("'") + key + "': " + e.what());
    }
  }

 private:
  std::string doName() const;
  static bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys);

  const json& step_;
  const FieldContext& ctx_;
  std::string where_;
};

}  // namespace hh
