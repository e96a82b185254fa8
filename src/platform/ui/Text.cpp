/*
 * Registers the label's fields, with a custom font size that accepts a number or a theme name.
 * `whole` is not registered, so data neither sets nor reads it.
 */
#include "ui/Text.h"

#include <nlohmann/json.hpp>

#include "core/Theme.h"
#include "core/TypeBuilder.h"

namespace hh {
namespace {

// The font size: pixels, or a size of the theme's scale by name ("title").
FieldInfo fontSizeField() {
  FieldInfo f;
  f.name = "fontSize";
  f.typeName = "int";
  f.get = [](const Component& c) { return nlohmann::json(static_cast<const Text&>(c).fontSize); };
  f.set = [](Component& c, const nlohmann::json& v, const FieldContext& ctx) {
    auto& text = static_cast<Text&>(c);
    if (!v.is_string()) {
      text.fontSize = FieldCodec<int>::fromJson(v, ctx);
      return;
    }
    // The name is looked up once, while the field is set. Only the resulting number is stored, so
    // reading the field back gives pixels and not the name.
    std::optional<int> size = Theme::current().fontSize(v.get<std::string>());
    if (!size) {
      // Thrown before the assignment, so an unknown name leaves the size as it was.
      throw FieldError("no font size '" + v.get<std::string>() + "' in the theme (it has " +
                       Theme::current().fontSizeNames() + ")");
    }
    text.fontSize = *size;
  };
  f.copy = [](const Component& from, Component& to, const CloneMap&) {
    static_cast<Text&>(to).fontSize = static_cast<const Text&>(from).fontSize;
  };
  return f;
}

}  // namespace

void Text::bind(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  t.custom(fontSizeField());
  t.field("color", &Text::color);
}

}  // namespace hh
