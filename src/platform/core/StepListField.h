#pragma once
// A component field holding an ordered list of steps that data writes as an array of objects
// (a level's start, a walkthrough route): each element is read by `read(element, index, ctx)`,
// written back by `write(step)`, and `cloneRefs(step, map)` points a copied step's references at
// the copy's objects.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <utility>
#include <vector>

#include "core/TypeBuilder.h"

namespace hh {

template <class Owner, class Step, class Read, class Write, class CloneRefs>
FieldInfo stepListField(std::vector<Step> Owner::*steps, Read read, Write write,
                        CloneRefs cloneRefs) {
  FieldInfo f;
  f.name = "steps";
  f.typeName = "step[]";
  f.isArray = true;
  f.get = [steps, write](const Component& c) {
    json out = json::array();
    for (const Step& s : static_cast<const Owner&>(c).*steps)
      out.push_back(write(s));
    return out;
  };
  f.set = [steps, read](Component& c, const json& v, const FieldContext& ctx) {
    if (!v.is_array()) throw FieldError("expected an array of steps, got " + v.dump());
    std::vector<Step> list;
    for (std::size_t i = 0; i < v.size(); ++i)
      list.push_back(read(v[i], i, ctx));
    static_cast<Owner&>(c).*steps = std::move(list);
  };
  f.copy = [steps, cloneRefs](const Component& from, Component& to, const CloneMap& m) {
    std::vector<Step> list = static_cast<const Owner&>(from).*steps;
    for (Step& s : list)
      cloneRefs(s, m);
    static_cast<Owner&>(to).*steps = std::move(list);
  };
  return f;
}

}  // namespace hh
