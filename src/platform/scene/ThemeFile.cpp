/*
 * Reads theme.json into a Theme one key at a time, stopping at the first value that breaks a rule.
 * number() does the range checks for colour parts and both roundings, and doc.fail is given the
 * enclosing object as the place to report. Keys left out keep the values a new Theme starts with.
 */
#include "scene/ThemeFile.h"

#include <filesystem>

#include "scene/JsonText.h"

namespace hh {
namespace {

using json = nlohmann::json;

// A number in low..high (`range` says so in the message).
float number(const JsonDocument& doc, const json& near, const json& v, float low, float high,
             const std::string& what, const char* range) {
  // Both ends are allowed; the type is tested first because get<double>() throws an error of its
  // own on a non-number.
  if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) {
    doc.fail(near, what + " is a number in " + range + ", got " + v.dump());
  }
  return v.get<float>();
}

Color colourOf(const JsonDocument& doc, const json& near, const std::string& name, const json& v) {
  std::string what = "colour '" + name + "'";
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
    doc.fail(near, what + " is [r, g, b] or [r, g, b, a], got " + v.dump());
  }
  auto part = [&](std::size_t i) { return number(doc, near, v[i], 0, 1, what, "0..1"); };
  // Three numbers give an opaque colour: [1, 0, 0] gets alpha 1.
  Color c{part(0), part(1), part(2), v.size() == 4 ? part(3) : 1.0f};
  return c;
}

}  // namespace

Theme readThemeFile(const std::string& dataDir) {
  std::error_code ec;
  // With `ec`, an error while looking counts as no file instead of throwing.
  if (!std::filesystem::exists(std::filesystem::path(dataDir) / "theme.json", ec)) {
    return Theme::plain();
  }
  JsonDocument doc = readDataFile(dataDir, "theme.json");
  const json& root = doc.root;
  if (!root.is_object())
    doc.fail(root, "the theme is { \"colours\": {...}, \"fontSizes\": {...} }");
  Theme theme;
  for (const auto& [key, value] : root.items()) {
    if (key == "colours" && value.is_object()) {
      for (const auto& [name, c] : value.items())
        theme.colours[name] = colourOf(doc, value, name, c);
    } else if (key == "fontSizes" && value.is_object()) {
      for (const auto& [name, size] : value.items()) {
        // 28.0 is refused too, since JSON reads it as a floating-point number.
        if (!size.is_number_integer() || size.get<int>() < 8 || size.get<int>() > 200)
          doc.fail(value, "font size '" + name + "' is whole pixels in 8..200, got " + size.dump());
        theme.fontSizes[name] = size.get<int>();
      }
    } else if (key == "rounding") {
      theme.rounding = number(doc, root, value, 0, 0.5f, "'rounding'", "0..0.5");
    } else if (key == "maxRounding") {
      theme.maxRounding = number(doc, root, value, 0, 64, "'maxRounding'", "0..64");
    } else {
      // An unknown key is an error, so a misspelt name does not go unnoticed.
      doc.fail(root, "the theme has no '" + key +
                         "' (it has colours, fontSizes, rounding and maxRounding)");
    }
  }
  return theme;
}

}  // namespace hh
