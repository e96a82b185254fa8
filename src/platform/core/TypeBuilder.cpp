// The reads and writes of field values, compiled here once for every binding.

#include "core/TypeBuilder.h"

#include <nlohmann/json.hpp>

namespace hh {

void FieldCodec<int>::toJson(int v, json& out) {
  out = v;
}
int FieldCodec<int>::fromJson(const json& v, const FieldContext&) {
  if (auto n = codec::wholeNumber(v, INT_MIN, INT_MAX)) return static_cast<int>(*n);
  // A number that gets here is refused with the allowed range in the message, any other type with
  // the plain wording.
  codec::fail(v.is_number() ? "an integer from -2147483648 to 2147483647" : "an integer", v);
}

void FieldCodec<float>::toJson(float v, json& out) {
  out = v;
}
float FieldCodec<float>::fromJson(const json& v, const FieldContext&) {
  if (!v.is_number()) codec::fail("a number", v);
  // Written as a negated <= so that NaN fails along with values too large, such as 1e39; the
  // narrowing below then stays in range.
  if (!(std::abs(v.get<double>()) <= FLT_MAX)) codec::fail("a number within a float's range", v);
  return v.get<float>();
}

void FieldCodec<double>::toJson(double v, json& out) {
  out = v;
}
double FieldCodec<double>::fromJson(const json& v, const FieldContext&) {
  if (!v.is_number()) codec::fail("a number", v);
  return v.get<double>();
}

void FieldCodec<bool>::toJson(bool v, json& out) {
  out = v;
}
// Strict: 0, 1 and "true" are refused, not converted.
bool FieldCodec<bool>::fromJson(const json& v, const FieldContext&) {
  if (!v.is_boolean()) codec::fail("true or false", v);
  return v.get<bool>();
}

void FieldCodec<std::string>::toJson(const std::string& v, json& out) {
  out = v;
}
std::string FieldCodec<std::string>::fromJson(const json& v, const FieldContext&) {
  if (!v.is_string()) codec::fail("a string", v);
  return v.get<std::string>();
}

void FieldCodec<Vec3>::toJson(const Vec3& v, json& out) {
  out = json::array({v.x, v.y, v.z});
}
Vec3 FieldCodec<Vec3>::fromJson(const json& v, const FieldContext& ctx) {
  if (!v.is_array() || v.size() != 3) codec::fail("[x, y, z]", v);
  using Element = FieldCodec<float>;
  // Braces evaluate left to right, so the first bad element is the one reported.
  return {Element::fromJson(v[0], ctx), Element::fromJson(v[1], ctx), Element::fromJson(v[2], ctx)};
}

void FieldCodec<Color>::toJson(const Color& c, json& out) {
  out = json::array({c.r, c.g, c.b, c.a});
}
// A theme name is resolved at the time of reading. The field keeps plain numbers, so a later
// setCurrent doesn't recolour it, and toJson writes the components, not the name.
Color FieldCodec<Color>::fromJson(const json& v, const FieldContext& ctx) {
  if (v.is_string()) {
    if (std::optional<Color> c = Theme::current().colour(v.get<std::string>())) return *c;
    throw FieldError("no colour '" + v.get<std::string>() + "' in the theme (it has " +
                     Theme::current().colourNames() + ")");
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
    codec::fail("[r, g, b], [r, g, b, a] or a colour of the theme", v);
  }
  using Element = FieldCodec<float>;
  // Three components mean an opaque colour: alpha becomes 1.
  return {Element::fromJson(v[0], ctx), Element::fromJson(v[1], ctx), Element::fromJson(v[2], ctx),
          v.size() == 4 ? Element::fromJson(v[3], ctx) : 1.0f};
}

namespace codec {

void writePath(const GameObject* o, json& out) {
  out = pathOf(o);
}

std::size_t arraySize(const json& v) {
  if (!v.is_array()) fail("an array", v);
  return v.size();
}

// No bounds check: i must be below arraySize(v). The result refers into v and lives no longer than
// it.
const json& arrayItem(const json& v, std::size_t i) {
  return v[i];
}

void makeArray(json& out) {
  out = json::array();
}

// Adds a null placeholder for the caller to overwrite. Fill it before appending again, since
// growth of the array can move its elements and leave the reference dangling.
json& appendTo(json& out) {
  out.push_back(nullptr);
  return out.back();
}

// Adapts a writer that fills a value into a function that returns one. The writer is moved into
// the closure, which owns it from then on.
std::function<json(const Component&)> reader(std::function<void(const Component&, json&)> write) {
  return [write = std::move(write)](const Component& c) {
    json out;
    write(c, out);
    return out;
  };
}

// The result starts as null and stays so when `run` leaves it untouched, as the wrappers in
// TypeBuilder::op do for void operations. A fresh one is made for each call, so no answer carries
// over.
std::function<json(Component&, const json&)> runner(
    std::function<void(Component&, const json& arg, json& result)> run) {
  return [run = std::move(run)](Component& c, const json& arg) {
    json result;
    run(c, arg, result);
    return result;
  };
}

}  // namespace codec
}  // namespace hh
